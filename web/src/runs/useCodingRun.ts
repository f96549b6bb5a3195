// One coding run as the screen follows it: its view, its journal and the person's decisions.
// The screen mounts this afresh per run id, so every answer and stream callback of an earlier
// run, or one arriving after leaving, meets a dead instance and is ignored.
import { useCallback, useEffect, useRef, useState } from 'react';
import type { Client, CodingRunEvent, CodingRunView, CodingTestReport } from '../api';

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

const messageOf = (err: unknown) => (err instanceof Error ? err.message : String(err));

export function useCodingRun(client: CodingRunScreenClient, runId: string, onClose: () => void) {
  const [view, setView] = useState<CodingRunView | null>(null);
  const [events, setEvents] = useState<CodingRunEvent[]>([]);
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const [diffs, setDiffs] = useState<Readonly<Record<string, string>>>({});
  const [diffLoading, setDiffLoading] = useState<string | null>(null);
  const [tests, setTests] = useState<CodingTestReport | null | 'unloaded' | 'loading'>('unloaded');
  const live = useRef(true);

  const fetchView = useCallback(() => {
    client.getCodingRun(runId).then(
      (fetched) => {
        if (!live.current) return;
        setView(fetched);
        setError(null);
      },
      (err: unknown) => {
        if (live.current) setError(messageOf(err));
      },
    );
  }, [client, runId]);

  useEffect(() => {
    live.current = true;
    fetchView();
    // The whole journal from the start; a reconnect may replay sequences already listed.
    const end = client.streamCodingRunEvents(
      runId,
      0,
      (event) => {
        if (!live.current) return;
        setEvents((listed) => (listed.some((e) => e.seq === event.seq) ? listed : [...listed, event]));
      },
      () => {
        if (live.current) fetchView();
      },
    );
    return () => {
      live.current = false;
      end();
    };
  }, [client, runId, fetchView]);

  /** A control's answer, a 409's included, is the run's real state and replaces the shown one. */
  const control = (call: () => Promise<CodingRunView>) => {
    if (busy) return;
    setBusy(true);
    call().then(
      (answered) => {
        if (!live.current) return;
        setView(answered);
        setError(null);
        setBusy(false);
      },
      (err: unknown) => {
        if (!live.current) return;
        setError(messageOf(err));
        setBusy(false);
      },
    );
  };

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
      control(() =>
        client.approveCodingRun(runId, { requestId: pending.requestId, digest: pending.digest, approved: true }),
      ),
    promote: () => control(() => client.promoteCodingRun(runId)),
    answerBudget: (go: boolean) =>
      pending &&
      control(() =>
        client.resolveCodingRunBudget(runId, { requestId: pending.requestId, digest: pending.digest, continue: go }),
      ),
    pause: () => control(() => client.pauseCodingRun(runId)),
    resume: () => control(() => client.resumeCodingRun(runId)),
    cancel: () => control(() => client.cancelCodingRun(runId)),
    replan: () => control(() => client.restartCodingRun(runId, 'ui:stale-recovery')),
    discard: () => {
      if (busy) return;
      setBusy(true);
      client.deleteCodingRun(runId).then(
        () => {
          if (live.current) onClose();
        },
        (err: unknown) => {
          if (!live.current) return;
          setError(messageOf(err));
          setBusy(false);
        },
      );
    },
    /** Fetched once per object; a failure reads as no diff. */
    loadDiff: (name: string) => {
      if (Object.hasOwn(diffs, name) || diffLoading === name) return;
      setDiffLoading(name);
      const keep = (text: string) => {
        if (!live.current) return;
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
        if (live.current) setTests(report);
      };
      client.getCodingRunTestResults(runId).then(keep, () => keep(null));
    },
  };
}
