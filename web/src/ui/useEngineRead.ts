// The one way a view reads from the engine: a read runs when the component shows and whenever its
// inputs change, and with `everyMs` again on that beat (a poll); only the newest read applies (a
// newer read or the component's end aborts the older one), a failed read keeps the last answer
// beside its error, and `reload` reads again. An answer equal to the shown one keeps the shown one,
// so a poll redraws on a change, not on the clock. A write's answer that is the thing read (a
// saved document, a run after a control) is shown through `answer`: a read begun before the write
// is dropped, one begun after it wins.
import { useCallback, useEffect, useLayoutEffect, useRef, useState, type DependencyList } from 'react';
import { sameValue } from './sameAnswer';

export interface EngineRead<T> {
  /** The newest answer; kept while a later read runs and after one failed. */
  data: T | undefined;
  loading: boolean;
  /** True while the newest settled read failed; `error` is why. */
  failed: boolean;
  error: unknown;
  /** Reads again (the running read is dropped); resolves once this read settled. */
  reload(): Promise<void>;
  /** Marks a write's start, for `answer`. */
  mark(): number;
  /**
   * Shows a write's answer as the newest and drops the read on its way, unless a read began after
   * the write's `mark`: that read's answer is the newer one. True when the answer is shown.
   */
  answer(data: T, mark?: number): boolean;
}

export interface EngineReadOptions<T> {
  /** The newest read answered (while the component is shown). */
  onAnswer?(data: T): void;
  /** The newest read failed (while the component is shown). */
  onFailure?(error: unknown): void;
  /** Reads again this many milliseconds after the last read settled, while the inputs stay. */
  everyMs?: number;
}

/** Reads nothing while `read` is null. `deps` are what the read depends on, as for an effect. */
export function useEngineRead<T>(
  read: ((signal: AbortSignal) => Promise<T>) | null,
  deps: DependencyList,
  options: EngineReadOptions<T> = {},
): EngineRead<T> {
  const [state, setState] = useState<Shown<T>>(() => ({
    data: undefined,
    loading: read !== null,
    failed: false,
    error: undefined,
  }));
  const latest = useRef({ read, options });
  useLayoutEffect(() => {
    latest.current = { read, options };
  });
  const running = useRef<AbortController | null>(null);
  const begun = useRef(0);
  // The inputs of the newest read: with other inputs the shown answer is not theirs yet.
  const readFor = useRef<DependencyList | null>(null);
  // Settles once the newest read's answer (or failure) is shown.
  const newest = useRef<Promise<void>>(Promise.resolve());

  /** A beat of a poll reads quietly: the view redraws only if its answer changed something. */
  const start = useCallback((beat = false): Promise<void> => {
    running.current?.abort();
    const { read: current } = latest.current;
    if (!current) return Promise.resolve();
    const controller = new AbortController();
    running.current = controller;
    begun.current += 1;
    if (!beat) setState((shown) => (shown.loading ? shown : { ...shown, loading: true }));
    const applies = () => !controller.signal.aborted;
    const settled: Promise<void> = current(controller.signal)
      .then((data) => {
        if (!applies()) return;
        setState((shown) => shownWith(shown, data));
        latest.current.options.onAnswer?.(data);
      })
      .catch((error: unknown) => {
        if (!applies()) return;
        setState((shown) => ({ ...shown, loading: false, failed: true, error }));
        latest.current.options.onFailure?.(error);
      })
      // A read overtaken by a newer one settles with that one: whoever asked waits for an answer
      // begun after the ask, not for the one it replaced.
      .then(() => (applies() || newest.current === settled ? undefined : newest.current));
    newest.current = settled;
    return settled;
  }, []);

  useEffect(() => {
    readFor.current = deps;
    const { everyMs } = latest.current.options;
    let timer: number | undefined;
    let ended = false;
    // The next beat counts from the settled read, so a slow engine is never asked twice at once.
    const beat = (first: boolean) =>
      void start(!first).then(() => {
        if (!ended && everyMs !== undefined) timer = window.setTimeout(() => beat(false), everyMs);
      });
    beat(true);
    return () => {
      ended = true;
      window.clearTimeout(timer);
      running.current?.abort();
    };
    // The caller's deps decide when to read again, as an effect's would.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, deps);

  const mark = useCallback(() => begun.current, []);
  const answer = useCallback((data: T, since?: number) => {
    if (since !== undefined && since !== begun.current) return false;
    running.current?.abort();
    setState((shown) => shownWith(shown, data));
    return true;
  }, []);

  const reload = useCallback(() => start(), [start]);
  const inputsChanged = read !== null && !sameInputs(readFor.current, deps);
  return { ...state, loading: state.loading || inputsChanged, reload, mark, answer };
}

type Shown<T> = Omit<EngineRead<T>, 'reload' | 'mark' | 'answer'>;

/** What shows once `data` answered: what showed, when the answer changes nothing of it. */
function shownWith<T>(shown: Shown<T>, data: T): Shown<T> {
  const same = sameValue(shown.data, data);
  if (same && !shown.loading && !shown.failed) return shown;
  return { data: same ? (shown.data as T) : data, loading: false, failed: false, error: undefined };
}

function sameInputs(a: DependencyList | null, b: DependencyList): boolean {
  return a !== null && a.length === b.length && a.every((value, i) => Object.is(value, b[i]));
}
