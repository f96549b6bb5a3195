// The drawer's run list and per-run actions. The list polls only while the drawer is open; every
// action fetches the list again however it ended, so the list shows the engine's real state, and a
// failed action says so in a toast (the drawer has no error line). A failed list read stands where
// the list does, with a way to ask again. A run whose delete is on its way is not listed, whatever
// a poll answers meanwhile, also in a drawer opened again.
import { useCallback, useMemo, useState } from 'react';
import type { Client, CodingRunSummary, CodingRunView } from '../api';
import { useKeptCopies, useSaves, type SaveRequest } from '../ui';
import { useEngineRead } from '../ui/views';
import { CODING_RUN_CONTROLS } from './model/drawer';

export const DRAWER_POLL_MS = 3000;

/** The deletes on their way, each with the runs it deletes. */
const DELETES = 'run-drawer:delete';
const NO_RUNS: CodingRunSummary[] = [];

export type RunLogDrawerClient = Pick<
  Client,
  | 'listCodingRuns'
  | 'getCodingRun'
  | 'streamCodingRun'
  | 'cancelCodingRun'
  | 'forceStopCodingRun'
  | 'restartCodingRun'
  | 'deleteCodingRun'
  | 'bulkDeleteCodingRuns'
>;

export function useDrawerRunList(client: RunLogDrawerClient, open: boolean) {
  const saves = useSaves();
  // eslint-disable-next-line react-hooks/exhaustive-deps -- no read while closed
  const list = useEngineRead(open ? () => client.listCodingRuns() : null, [client, open], {
    everyMs: DRAWER_POLL_MS,
  });
  const { reload } = list;
  const deletes = useKeptCopies<string[]>(DELETES, reload);
  const controlling = useKeptCopies<null>(CODING_RUN_CONTROLS);
  const runs = useMemo(() => {
    const deleting = new Set([...deletes.values()].flatMap((copy) => copy.value));
    return (list.data ?? NO_RUNS).filter((run) => !deleting.has(run.runId));
  }, [list.data, deletes]);

  /** Runs an action and shows the list as it is afterwards. */
  const act = useCallback(
    (request: Pick<SaveRequest<unknown>, 'failure' | 'task' | 'keep'>) => {
      void saves.run({ ...request, inline: false }).then(reload);
    },
    [reload, saves],
  );

  /** Stops or restarts a run: kept as the run's control on its way, which its screen shows too. */
  const control = useCallback(
    (runId: string, request: Pick<SaveRequest<unknown>, 'failure' | 'task'>) => {
      act({ ...request, keep: { key: `${CODING_RUN_CONTROLS}/${runId}`, value: null, whileSaving: true } });
    },
    [act],
  );

  /** Deletes the runs: they are not listed while the delete is on its way. */
  const remove = useCallback(
    (ids: string[], request: Pick<SaveRequest<unknown>, 'failure' | 'task'>) => {
      act({ ...request, keep: { key: `${DELETES}/${ids.join(' ')}`, value: ids, whileSaving: true } });
    },
    [act],
  );

  return { list, runs, controlling, control, remove };
}

/**
 * "Open full view": the run is fetched, then shown full-size; a failed fetch stands in the drawer
 * with a way to ask again, until another run is asked for.
 */
export function useFullViewOpening(client: RunLogDrawerClient, onShow: (run: CodingRunView) => void) {
  const [asked, setAsked] = useState<string | null>(null);
  // eslint-disable-next-line react-hooks/exhaustive-deps -- no read until a run is asked for
  const read = useEngineRead(asked === null ? null : () => client.getCodingRun(asked), [client, asked], {
    onAnswer: (run) => {
      setAsked(null);
      onShow(run);
    },
  });
  const open = (runId: string) => (runId === asked ? void read.reload() : setAsked(runId));
  return { asked, read, open };
}
