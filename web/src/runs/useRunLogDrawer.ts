// The drawer's run list and per-run actions. The list polls only while the drawer is open; every
// action fetches the list again however it ended, so the list shows the engine's real state, and a
// failed action says so in a toast (the drawer has no error line). A failed list read stands where
// the list does, with a way to ask again.
import { useCallback, useState } from 'react';
import type { Client, CodingRunView } from '../api';
import { useSaves } from '../ui';
import { useEngineRead } from '../ui/views';

export const DRAWER_POLL_MS = 3000;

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

  /** Runs an action and shows the list as it is afterwards. */
  const act = useCallback(
    (request: { failure: string; task: () => Promise<unknown> }) => {
      void saves.run({ ...request, inline: false }).then(reload);
    },
    [reload, saves],
  );

  return { list, act };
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
