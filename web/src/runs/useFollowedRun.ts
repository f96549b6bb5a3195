// A run as a screen follows it: its view, read at once and again on every snapshot of its
// journal, the journal itself from the start (one event per sequence number), the last error and
// the busy flag of the screen's controls. Screens mount this afresh per run id; an ended stream
// calls back nothing, so nothing of another run, or after leaving, lands here. A control's
// answer is the run's view too: shown unless a read began after the control did.
import { useEffect, useState } from 'react';
import { useSaves, type SaveRequest } from '../ui';
import { useEngineRead } from '../ui/views';
import { messageOf } from '../api';

type Follow<E> = (runId: string, after: number, onEvent: (event: E) => void, onSnapshot: () => void) => () => void;

export function useFollowedRun<V, E extends { seq: number }>(
  runId: string,
  load: (runId: string) => Promise<V>,
  follow: Follow<E>,
) {
  const [events, setEvents] = useState<E[]>([]);
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const saves = useSaves();
  const read = useEngineRead(() => load(runId), [load, runId], {
    onAnswer: () => setError(null),
    onFailure: (err) => setError(messageOf(err)),
  });
  const { reload } = read;

  useEffect(
    () =>
      // A reconnect may replay sequences already listed.
      follow(
        runId,
        0,
        (event) => setEvents((listed) => (listed.some((e) => e.seq === event.seq) ? listed : [...listed, event])),
        () => void reload(),
      ),
    [follow, runId, reload],
  );

  /**
   * One control call at a time; a rejection shows its message and frees the controls, or, once
   * the screen is gone, shows as a toast.
   */
  const busyCall = <T>(request: SaveRequest<T>, done: (result: T) => void) => {
    if (busy) return;
    setBusy(true);
    void saves.run(request).then((outcome) => {
      if (!outcome) return;
      if (outcome.ok) {
        done(outcome.value);
        return;
      }
      setError(outcome.text);
      setBusy(false);
    });
  };

  /**
   * A control's answer, a 409's included, is the run's real state and replaces the shown one,
   * unless a read began after it; either way the controls are free again.
   */
  const control = (request: SaveRequest<V>) => {
    const since = read.mark();
    busyCall(request, (answered) => {
      read.answer(answered, since);
      setError(null);
      setBusy(false);
    });
  };

  return { view: read.data ?? null, events, error, busy, control, busyCall };
}
