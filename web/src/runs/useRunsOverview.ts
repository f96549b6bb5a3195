// The frame's side of the coding runs: the polled run list the top-bar button reads, the run-log
// drawer's open state and the one path from the drawer to the full coding-run screen.
import { useCallback, useEffect, useState } from 'react';
import type { Client, CodingRunSummary, CodingRunView } from '../api';
import { createOrderGate, unlessSame } from '../ui';
import { drawerRunFor, runList } from './model/drawer';

export const RUN_LIST_POLL_MS = 5000;

export type RunsOverviewClient = Pick<Client, 'listCodingRuns' | 'getCodingRun'>;

export interface RunsOverview {
  runsOverview: CodingRunSummary[];
  logDrawerOpen: boolean;
  logDrawerRunId: string | null;
  /** Opens on the given run, else the newest one in flight, else the newest. */
  openDrawer(runId?: string): void;
  closeDrawer(): void;
  /** Fetches the run and shows it full-size; a failure leaves everything as it was. */
  openFullView(runId: string): void;
}

export function useRunsOverview(client: RunsOverviewClient, showRun: (run: CodingRunView) => void): RunsOverview {
  const [runsOverview, setRunsOverview] = useState<CodingRunSummary[]>([]);
  const [logDrawerOpen, setLogDrawerOpen] = useState(false);
  const [logDrawerRunId, setLogDrawerRunId] = useState<string | null>(null);
  const [gate] = useState(createOrderGate);

  // Only the newest request's answer counts, and only while its asker still wants it.
  const fetchRuns = useCallback(
    (wanted: () => boolean) => {
      const ticket = gate.begin();
      client.listCodingRuns().then(
        (runs) => {
          if (gate.isLatest(ticket) && wanted()) setRunsOverview(unlessSame(runList(runs)));
        },
        () => {},
      );
    },
    [client, gate],
  );

  // The open drawer polls by itself, so the two polls never run together.
  useEffect(() => {
    if (logDrawerOpen) return;
    let polling = true;
    const poll = () => fetchRuns(() => polling);
    poll();
    const timer = window.setInterval(poll, RUN_LIST_POLL_MS);
    return () => {
      polling = false;
      window.clearInterval(timer);
    };
  }, [logDrawerOpen, fetchRuns]);

  const openDrawer = useCallback(
    (runId?: string) => {
      setLogDrawerRunId(drawerRunFor(runsOverview, runId));
      fetchRuns(() => true);
      setLogDrawerOpen(true);
    },
    [runsOverview, fetchRuns],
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
