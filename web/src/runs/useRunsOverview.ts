// The frame's side of the coding runs: the polled run list the top-bar button reads, the run-log
// drawer's open state and the one path from the drawer to the full coding-run screen.
import { useCallback, useState } from 'react';
import type { Client, CodingRunSummary, CodingRunView } from '../api';
import { useEngineRead } from '../ui/useEngineRead';
import { drawerRunFor } from './model/drawer';

export const RUN_LIST_POLL_MS = 5000;

export type RunsOverviewClient = Pick<Client, 'listCodingRuns'>;

export interface RunsOverview {
  runsOverview: CodingRunSummary[];
  logDrawerOpen: boolean;
  logDrawerRunId: string | null;
  /** Opens on the given run, else the newest one in flight, else the newest. */
  openDrawer(runId?: string): void;
  closeDrawer(): void;
  /** Shows a run the drawer fetched full-size. */
  showFullView(run: CodingRunView): void;
}

const NO_RUNS: CodingRunSummary[] = [];

export function useRunsOverview(client: RunsOverviewClient, showRun: (run: CodingRunView) => void): RunsOverview {
  const [logDrawerOpen, setLogDrawerOpen] = useState(false);
  const [logDrawerRunId, setLogDrawerRunId] = useState<string | null>(null);
  // The open drawer polls by itself, so the two polls never run together; a failed poll keeps the
  // last list (the button is no place for an error).
  // eslint-disable-next-line react-hooks/exhaustive-deps -- no read while the drawer polls
  const { data: runsOverview = NO_RUNS } = useEngineRead(
    logDrawerOpen ? null : () => client.listCodingRuns(),
    [client, logDrawerOpen],
    { everyMs: RUN_LIST_POLL_MS },
  );

  const openDrawer = useCallback(
    (runId?: string) => {
      setLogDrawerRunId(drawerRunFor(runsOverview, runId));
      setLogDrawerOpen(true);
    },
    [runsOverview],
  );

  const closeDrawer = useCallback(() => setLogDrawerOpen(false), []);

  const showFullView = useCallback(
    (run: CodingRunView) => {
      showRun(run);
      setLogDrawerOpen(false);
    },
    [showRun],
  );

  return { runsOverview, logDrawerOpen, logDrawerRunId, openDrawer, closeDrawer, showFullView };
}
