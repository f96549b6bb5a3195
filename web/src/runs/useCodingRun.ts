// One coding run as the screen follows it: its view and journal, the person's decisions, and the
// diffs and test report the screen's cards read on demand.
import { useCallback } from 'react';
import type { Client, CodingRunEvent, CodingRunView } from '../api';
import { CODING_RUN_CONTROLS } from './model/drawer';
import { useFollowedRun } from './useFollowedRun';

export type CodingRunScreenClient = Pick<
  Client,
  | 'getCodingRun'
  | 'streamCodingRunEvents'
  | 'approveCodingRun'
  | 'resolveCodingRunBudget'
  | 'pauseCodingRun'
  | 'resumeCodingRun'
  | 'cancelCodingRun'
  | 'promoteCodingRun'
  | 'restartCodingRun'
  | 'deleteCodingRun'
  | 'getCodingRunDiff'
  | 'getCodingRunTestResults'
>;

/** What the approval card reads when asked: an object's diff and the test report. */
export type RunArtifactsClient = Pick<CodingRunScreenClient, 'getCodingRunDiff' | 'getCodingRunTestResults'>;

export function useCodingRun(client: CodingRunScreenClient, runId: string, onClose: () => void) {
  const load = useCallback((id: string) => client.getCodingRun(id), [client]);
  const follow = useCallback(
    (id: string, after: number, onEvent: (event: CodingRunEvent) => void, onSnapshot: () => void) =>
      client.streamCodingRunEvents(id, after, onEvent, onSnapshot),
    [client],
  );
  const { view, events, error, busy, control, busyCall } = useFollowedRun<CodingRunView, CodingRunEvent>(
    runId,
    load,
    follow,
    CODING_RUN_CONTROLS,
  );

  const pending = view?.pendingApproval;

  return {
    view,
    events,
    error,
    busy,
    approve: () =>
      pending &&
      control({
        failure: 'Approval not sent',
        task: () =>
          client.approveCodingRun(runId, { requestId: pending.requestId, digest: pending.digest, approved: true }),
      }),
    promote: () => control({ failure: 'Run not promoted', task: () => client.promoteCodingRun(runId) }),
    answerBudget: (go: boolean) =>
      pending &&
      control({
        failure: 'Budget answer not sent',
        task: () =>
          client.resolveCodingRunBudget(runId, { requestId: pending.requestId, digest: pending.digest, continue: go }),
      }),
    pause: () => control({ failure: 'Run not paused', task: () => client.pauseCodingRun(runId) }),
    resume: () => control({ failure: 'Run not resumed', task: () => client.resumeCodingRun(runId) }),
    cancel: () => control({ failure: 'Run not stopped', task: () => client.cancelCodingRun(runId) }),
    replan: () =>
      control({ failure: 'Run not restarted', task: () => client.restartCodingRun(runId, 'ui:stale-recovery') }),
    discard: () => busyCall({ failure: 'Run not discarded', task: () => client.deleteCodingRun(runId) }, onClose),
  };
}
