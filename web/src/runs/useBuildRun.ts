// One build run as the Build view follows it: its view and journal and the gate decisions (the stage
// cards read their artifacts themselves).
import { useCallback } from 'react';
import type { BuildEvent, BuildRunView, Client } from '../api';
import { useFollowedRun } from './useFollowedRun';

export type BuildViewClient = Pick<
  Client,
  'getBuildRun' | 'streamBuildRunEvents' | 'approveBuildRun' | 'cancelBuildRun' | 'getBuildRunArtifact'
>;

/** The build runs' controls on their way, by run id. */
const BUILD_RUN_CONTROLS = 'build-run:control';

export function useBuildRun(client: BuildViewClient, runId: string) {
  const load = useCallback((id: string) => client.getBuildRun(id), [client]);
  const follow = useCallback(
    (id: string, after: number, onEvent: (event: BuildEvent) => void, onSnapshot: () => void) =>
      client.streamBuildRunEvents(id, after, onEvent, onSnapshot),
    [client],
  );
  const { view, events, error, busy, control } = useFollowedRun<BuildRunView, BuildEvent>(
    runId,
    load,
    follow,
    BUILD_RUN_CONTROLS,
  );

  const pending = view?.pendingApproval;

  return {
    view,
    events,
    error,
    busy,
    answerGate: (approved: boolean) =>
      pending &&
      control({
        failure: 'Gate decision not sent',
        task: () => client.approveBuildRun(runId, { requestId: pending.requestId, digest: pending.digest, approved }),
      }),
    cancel: () => control({ failure: 'Build run not stopped', task: () => client.cancelBuildRun(runId) }),
  };
}
