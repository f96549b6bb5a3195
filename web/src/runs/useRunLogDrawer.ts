// The drawer's run list and per-run actions. The list polls only while the drawer is open; every
// action fetches the list again however it ended, so the list shows the engine's real state, and a
// failed action says so in a toast (the drawer has no error line).
import { useCallback, useEffect, useRef, useState } from 'react';
import type { Client, CodingRunSummary } from '../api';
import { createOrderGate, unlessSame, useSaves } from '../ui';
import { runList } from './model/drawer';

export const DRAWER_POLL_MS = 3000;

export type RunLogDrawerClient = Pick<
  Client,
  | 'listCodingRuns'
  | 'streamCodingRun'
  | 'cancelCodingRun'
  | 'forceStopCodingRun'
  | 'restartCodingRun'
  | 'deleteCodingRun'
  | 'bulkDeleteCodingRuns'
>;

export function useDrawerRunList(client: RunLogDrawerClient, open: boolean) {
  const [runs, setRuns] = useState<CodingRunSummary[]>([]);
  const [gate] = useState(createOrderGate);
  const isOpen = useRef(open);
  const saves = useSaves();

  const refetch = useCallback(() => {
    const ticket = gate.begin();
    client.listCodingRuns().then(
      (list) => {
        if (gate.isLatest(ticket) && isOpen.current) setRuns(unlessSame(runList(list)));
      },
      () => {},
    );
  }, [client, gate]);

  useEffect(() => {
    isOpen.current = open;
    if (!open) return;
    refetch();
    const timer = window.setInterval(refetch, DRAWER_POLL_MS);
    return () => {
      isOpen.current = false;
      window.clearInterval(timer);
    };
  }, [open, refetch]);

  /** Runs an action and shows the list as it is afterwards. */
  const act = useCallback(
    (request: { failure: string; task: () => Promise<unknown> }) => {
      void saves.run({ ...request, inline: false }).then(refetch);
    },
    [refetch, saves],
  );

  return { runs, act };
}
