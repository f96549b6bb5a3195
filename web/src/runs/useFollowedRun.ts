// A run as a screen follows it: its view, read at once and again on every snapshot of its
// journal, the journal itself from the start (one event per sequence number), the last error and
// the busy flag of the screen's controls. Screens mount this afresh per run id; an ended stream
// calls back nothing, so nothing of another run, or after leaving, lands here. A control's
// answer is the run's view too: shown unless a read began after the control did. A control on its
// way, also one begun by a screen shown earlier or by the run drawer, keeps the controls busy;
// once it ended the run is read again.
import { useEffect, useRef, useState } from 'react';
import { useKeptCopy, useSaves, type SaveRequest } from '../ui';
import { useEngineRead } from '../ui/views';
import { messageOf } from '../api';

type Follow<E> = (runId: string, after: number, onEvent: (event: E) => void, onSnapshot: () => void) => () => void;

/** A control request; it is kept under the run's controls key. */
type Control<T> = Omit<SaveRequest<T>, 'keep'>;

/** `controls`: the key area of this kind of run's controls on their way (`controls/<run id>`). */
export function useFollowedRun<V, E extends { seq: number }>(
  runId: string,
  load: (runId: string) => Promise<V>,
  follow: Follow<E>,
  controls: string,
) {
  const [events, setEvents] = useState<E[]>([]);
  const [error, setError] = useState<string | null>(null);
  const [ownBusy, setBusy] = useState(false);
  const saves = useSaves();
  const read = useEngineRead(() => load(runId), [load, runId], {
    onAnswer: () => setError(null),
    onFailure: (err) => setError(messageOf(err)),
  });
  const { reload } = read;
  const controlKey = `${controls}/${runId}`;
  // This screen's own control shows its answer; a control begun elsewhere is followed by a read.
  const ownControl = useRef(false);
  const controlling = useKeptCopy(controlKey, () => (ownControl.current ? undefined : reload())) !== undefined;
  const busy = ownBusy || controlling;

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
  const busyCall = <T>(request: Control<T>, done: (result: T) => void) => {
    if (busy) return;
    setBusy(true);
    ownControl.current = true;
    void saves.run({ ...request, keep: { key: controlKey, value: null, whileSaving: true } }).then((outcome) => {
      ownControl.current = false;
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
  const control = (request: Control<V>) => {
    const since = read.mark();
    busyCall(request, (answered) => {
      read.answer(answered, since);
      setError(null);
      setBusy(false);
    });
  };

  return { view: read.data ?? null, events, error, busy, control, busyCall };
}
