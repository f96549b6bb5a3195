// One build run as the Build view follows it: its view, its journal, the stage artifacts opened so
// far and the gate decisions. The view mounts this afresh per run id, so answers and stream
// callbacks of another run, or ones arriving after leaving, meet a dead instance and are dropped.
import { useCallback, useEffect, useRef, useState } from 'react';
import type { BuildEvent, BuildRunView, Client } from '../api';

export type BuildViewClient = Pick<
  Client,
  'getBuildRun' | 'streamBuildRunEvents' | 'approveBuildRun' | 'cancelBuildRun' | 'getBuildRunArtifact'
>;

const messageOf = (err: unknown) => (err instanceof Error ? err.message : String(err));

export function useBuildRun(client: BuildViewClient, runId: string) {
  const [view, setView] = useState<BuildRunView | null>(null);
  const [events, setEvents] = useState<BuildEvent[]>([]);
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const [artifacts, setArtifacts] = useState<Readonly<Record<string, string>>>({});
  const asked = useRef(new Set<string>());
  const live = useRef(true);

  const fetchView = useCallback(() => {
    client.getBuildRun(runId).then(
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
    const end = client.streamBuildRunEvents(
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
  const control = (call: () => Promise<BuildRunView>) => {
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
    artifacts,
    answerGate: (approved: boolean) =>
      pending &&
      control(() => client.approveBuildRun(runId, { requestId: pending.requestId, digest: pending.digest, approved })),
    cancel: () => control(() => client.cancelBuildRun(runId)),
    /** Asked once per stage; a failure (no artifact yet) is kept as an empty text. */
    loadArtifact: (stage: string) => {
      if (asked.current.has(stage)) return;
      asked.current.add(stage);
      const keep = (text: string) => {
        if (live.current) setArtifacts((cached) => ({ ...cached, [stage]: text }));
      };
      client.getBuildRunArtifact(runId, stage).then(keep, () => keep(''));
    },
  };
}
