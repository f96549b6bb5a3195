// One coding run as the screen follows it: its view and journal, the person's decisions, and the
// diffs and test report loaded on demand.
import { useCallback, useState } from 'react';
import type { Client, CodingRunEvent, CodingRunView, CodingTestReport } from '../api';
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

export function useCodingRun(client: CodingRunScreenClient, runId: string, onClose: () => void) {
  const load = useCallback((id: string) => client.getCodingRun(id), [client]);
  const follow = useCallback(
    (id: string, after: number, onEvent: (event: CodingRunEvent) => void, onSnapshot: () => void) =>
      client.streamCodingRunEvents(id, after, onEvent, onSnapshot),
    [client],
  );
  const { view, events, error, busy, control, busyCall, isLive } = useFollowedRun<CodingRunView, CodingRunEvent>(
    runId,
    load,
    follow,
  );
  const [diffs, setDiffs] = useState<Readonly<Record<string, string>>>({});
  const [diffLoading, setDiffLoading] = useState<string | null>(null);
  const [tests, setTests] = useState<CodingTestReport | null | 'unloaded' | 'loading'>('unloaded');

  const pending = view?.pendingApproval;

  return {
    view,
    events,
    error,
    busy,
    diffs,
    diffLoading,
    tests,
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
    /** Fetched once per object; a failure reads as no diff. */
    loadDiff: (name: string) => {
      if (Object.hasOwn(diffs, name) || diffLoading === name) return;
      setDiffLoading(name);
      const keep = (text: string) => {
        if (!isLive()) return;
        setDiffs((cached) => ({ ...cached, [name]: text }));
        setDiffLoading((loading) => (loading === name ? null : loading));
      };
      client.getCodingRunDiff(runId, name).then(keep, () => keep(''));
    },
    /** Fetched once; a failure reads as no report. */
    loadTests: () => {
      if (tests !== 'unloaded') return;
      setTests('loading');
      const keep = (report: CodingTestReport | null) => {
        if (isLive()) setTests(report);
      };
      client.getCodingRunTestResults(runId).then(keep, () => keep(null));
    },
  };
}
