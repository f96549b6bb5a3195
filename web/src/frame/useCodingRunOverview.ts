// The frame's side of the coding runs: the polled run list for the top-bar button, the run-log
// drawer's open state and the one path from the drawer to the full coding-run screen.
import { useCallback, useEffect, useState } from 'react';
import type { Client, CodingRunSummary, CodingRunView } from '../api';
import { isTerminalPhase } from '../runs';

export const RUN_LIST_POLL_MS = 5000;

export function isRunInFlight(run: CodingRunSummary): boolean {
  return !isTerminalPhase(run.phase);
}

export interface CodingRunOverview {
  runsOverview: CodingRunSummary[];
  logDrawerOpen: boolean;
  logDrawerRunId: string | null;
  openDrawer(runId?: string): void;
  closeDrawer(): void;
  /** Fetches the run and shows it full-size; a failure leaves everything as it was. */
  openFullView(runId: string): void;
}

export function useCodingRunOverview(client: Client, showRun: (run: CodingRunView) => void): CodingRunOverview {
  const [runsOverview, setRunsOverview] = useState<CodingRunSummary[]>([]);
  const [logDrawerOpen, setLogDrawerOpen] = useState(false);
  const [logDrawerRunId, setLogDrawerRunId] = useState<string | null>(null);

  const refresh = useCallback(() => {
    client.listCodingRuns().then(
      (runs) => setRunsOverview(Array.isArray(runs) ? runs : []),
      () => {},
    );
  }, [client]);

  // The open drawer polls by itself.
  useEffect(() => {
    if (logDrawerOpen) return;
    refresh();
    const timer = window.setInterval(refresh, RUN_LIST_POLL_MS);
    return () => window.clearInterval(timer);
  }, [logDrawerOpen, refresh]);

  const openDrawer = useCallback(
    (runId?: string) => {
      const chosen = runId ?? (runsOverview.find(isRunInFlight) ?? runsOverview[0])?.runId ?? null;
      setLogDrawerRunId(chosen);
      refresh();
      setLogDrawerOpen(true);
    },
    [runsOverview, refresh],
  );

  const closeDrawer = useCallback(() => setLogDrawerOpen(false), []);

  const openFullView = useCallback(
    (runId: string) => {
      client.getCodingRun(runId).then(
        (run) => {
          showRun(run);
          setLogDrawerOpen(false);
        },
        () => {},
      );
    },
    [client, showRun],
  );

  return { runsOverview, logDrawerOpen, logDrawerRunId, openDrawer, closeDrawer, openFullView };
}
