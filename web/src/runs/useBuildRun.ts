// One build run as the Build view follows it: its view and journal, the stage artifacts opened so
// far and the gate decisions.
import { useCallback, useRef, useState } from 'react';
import type { BuildEvent, BuildRunView, Client } from '../api';
import { useFollowedRun } from './useFollowedRun';

export type BuildViewClient = Pick<
  Client,
  'getBuildRun' | 'streamBuildRunEvents' | 'approveBuildRun' | 'cancelBuildRun' | 'getBuildRunArtifact'
>;

export function useBuildRun(client: BuildViewClient, runId: string) {
  const load = useCallback((id: string) => client.getBuildRun(id), [client]);
  const follow = useCallback(
    (id: string, after: number, onEvent: (event: BuildEvent) => void, onSnapshot: () => void) =>
      client.streamBuildRunEvents(id, after, onEvent, onSnapshot),
    [client],
  );
  const { view, events, error, busy, control, isLive } = useFollowedRun<BuildRunView, BuildEvent>(runId, load, follow);
  const [artifacts, setArtifacts] = useState<Readonly<Record<string, string>>>({});
  const asked = useRef(new Set<string>());

  const pending = view?.pendingApproval;

  return {
    view,
    events,
    error,
    busy,
    artifacts,
    answerGate: (approved: boolean) =>
      pending &&
      control({
        failure: 'Gate decision not sent',
        task: () => client.approveBuildRun(runId, { requestId: pending.requestId, digest: pending.digest, approved }),
      }),
    cancel: () => control({ failure: 'Build run not stopped', task: () => client.cancelBuildRun(runId) }),
    /** Asked once per stage; a failure (no artifact yet) is kept as an empty text. */
    loadArtifact: (stage: string) => {
      if (asked.current.has(stage)) return;
      asked.current.add(stage);
      const keep = (text: string) => {
        if (isLive()) setArtifacts((cached) => ({ ...cached, [stage]: text }));
      };
      client.getBuildRunArtifact(runId, stage).then(keep, () => keep(''));
    },
  };
}
