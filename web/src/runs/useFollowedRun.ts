// A run as a screen follows it: its view, fetched at once and again on every snapshot of its
// journal, the journal itself from the start (one event per sequence number), the last error and
// the busy flag of the screen's controls. Screens mount this afresh per run id, so answers and
// stream callbacks of another run, or ones arriving after leaving, meet a dead instance. Fetches
// and control calls that answer with the view are numbered as they start: only the newest one's
// answer is shown, so a late answer never overwrites a newer one.
import { useCallback, useEffect, useRef, useState } from 'react';
import { createOrderGate, useSaves, type SaveRequest } from '../ui';
import { messageOf } from '../api';

type Follow<E> = (runId: string, after: number, onEvent: (event: E) => void, onSnapshot: () => void) => () => void;

export function useFollowedRun<V, E extends { seq: number }>(
  runId: string,
  load: (runId: string) => Promise<V>,
  follow: Follow<E>,
) {
  const [view, setView] = useState<V | null>(null);
  const [events, setEvents] = useState<E[]>([]);
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const live = useRef(true);
  const [gate] = useState(createOrderGate);
  const saves = useSaves();

  const fetchView = useCallback(() => {
    const ticket = gate.begin();
    const newest = () => live.current && gate.isLatest(ticket);
    load(runId)
      .then((fetched) => {
        if (!newest()) return;
        setView(fetched);
        setError(null);
      })
      .catch((err: unknown) => {
        if (newest()) setError(messageOf(err));
      });
  }, [gate, load, runId]);

  useEffect(() => {
    live.current = true;
    fetchView();
    // A reconnect may replay sequences already listed.
    const end = follow(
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
  }, [follow, runId, fetchView]);

  /**
   * One control call at a time; a rejection shows its message and frees the controls, or, once
   * the screen is gone, shows as a toast.
   */
  const busyCall = <T>(request: SaveRequest<T>, done: (result: T) => void) => {
    if (busy) return;
    setBusy(true);
    void saves.run(request).then((outcome) => {
      if (!outcome || !live.current) return;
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
   * unless a fetch started after it; either way the controls are free again.
   */
  const control = (request: SaveRequest<V>) => {
    let ticket = 0;
    const numbered = () => {
      ticket = gate.begin();
      return request.task();
    };
    busyCall({ ...request, task: numbered }, (answered) => {
      if (gate.isLatest(ticket)) {
        setView(answered);
        setError(null);
      }
      setBusy(false);
    });
  };

  return { view, events, error, busy, control, busyCall };
}
