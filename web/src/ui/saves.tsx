// The one way a view writes to the engine. A save outlives the view that started it: its failure
// reaches the user wherever they went (a sticky toast naming it, with the engine's text), and the
// working copy it wrote is kept above the views until a save of it succeeds, so that the view
// shows it again, still marked unsaved. A view that comes back while the save is on its way is
// handed the copy too (`useKeptCopies`): it shows that copy over what the engine answers, and once
// the save ended well reads the engine again. A save that hangs shows a sign after 10 s and fails
// after 30 s, like any other failure.
import {
  createContext,
  useCallback,
  useContext,
  useEffect,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
  useSyncExternalStore,
  type ReactNode,
} from 'react';
import { messageOf } from '../api';
import { useOptionalToast, type ToastApi } from './Toast';

/** A save not settled by then shows a sign. */
export const SLOW_SAVE_MS = 10_000;
/** A save not settled by then counts as failed. */
export const SAVE_TIME_LIMIT_MS = 30_000;
export const SAVE_TIMED_OUT = 'the engine did not answer in time';

/** A working copy whose save did not succeed, or is still on its way. */
export interface KeptCopy<T> {
  value: T;
  /** What the toast said, e.g. "Spec not saved: disk full"; the view shows it as its unsaved mark. */
  failure: string;
  /** The save of this copy is still on its way; `failure` is empty then. */
  saving: boolean;
}

export interface SaveRequest<T> {
  /** Names the failure, e.g. "Spec not saved"; the toast adds ": " and the error's text. */
  failure: string;
  task: () => Promise<T>;
  /**
   * The working copy this save writes, kept under `key` until a save of it succeeds; every save
   * has one, so a view shown again while it is on its way can show it. `whileSaving`: the copy
   * means nothing once its save failed (a deletion, a start), so it is dropped then.
   */
  keep: { key: string; value: unknown; whileSaving?: boolean };
  /** False: the view has no place of its own for the failure, so it is toasted while shown too. */
  inline?: boolean;
  /** Whether what the save was for is still on screen (e.g. the same chat); gone when false. */
  stillShown?: () => boolean;
  /** The error's text; the provider's explanation when absent. */
  explain?: (error: unknown) => string;
}

/**
 * Handed back only while the caller is still shown and no later save of the same working copy
 * began (that one decides); a failure carries the error and its text.
 */
export type SaveOutcome<T> = { ok: true; value: T } | { ok: false; error: unknown; text: string };

export interface Saves {
  /** Resolves with the outcome while the caller is shown, with undefined once it is gone or overtaken. */
  run<T>(request: SaveRequest<T>): Promise<SaveOutcome<T> | undefined>;
  /** The working copy an earlier save under this key left: failed, or still on its way. */
  kept<T>(key: string): KeptCopy<T> | undefined;
  /** Calls `listener` when the save of the copy under `key` ends (its kept copy is then gone or failed). */
  onSettled(key: string, listener: () => void): () => void;
  /** The user changed a kept working copy further: the newer value is the one kept. */
  track(key: string, value: unknown): void;
  /** The user dropped the working copy (or wrote it elsewhere). */
  discard(key: string): void;
}

interface Entry {
  value: unknown;
  ticket: number;
  failure?: string;
  whileSaving: boolean;
}

/** The kept working copies, by key; the newest save of a key decides what happens to it. */
export class SaveDesk {
  readonly #entries = new Map<string, Entry>();
  readonly #listeners = new Map<string, Set<() => void>>();
  readonly #newest = new Map<string, number>();
  readonly #watchers = new Set<() => void>();
  /** The answers of `under` since the last change, by area. */
  readonly #areas = new Map<string, ReadonlyMap<string, KeptCopy<unknown>>>();
  /** The keys whose last save ended well. */
  readonly #saved = new Set<string>();
  #tickets = 0;

  /** Calls `watcher` whenever a copy is kept, settled or dropped. */
  watch = (watcher: () => void): (() => void) => {
    this.#watchers.add(watcher);
    return () => this.#watchers.delete(watcher);
  };

  #changed(): void {
    this.#areas.clear();
    for (const watcher of [...this.#watchers]) watcher();
  }

  /** Whether the last save under `key` ended well. */
  savedWell(key: string): boolean {
    return this.#saved.has(key);
  }

  /** The copies under `area`, its own key (by '') and `area/<id>` (by the id); the same map until a change. */
  under<T>(area: string): ReadonlyMap<string, KeptCopy<T>> {
    const known = this.#areas.get(area);
    if (known) return known as ReadonlyMap<string, KeptCopy<T>>;
    const copies = new Map<string, KeptCopy<T>>();
    for (const key of this.#entries.keys()) {
      const id = key === area ? '' : key.startsWith(`${area}/`) ? key.slice(area.length + 1) : undefined;
      const copy = this.kept<T>(key);
      if (copy && id !== undefined) copies.set(id, copy);
    }
    this.#areas.set(area, copies);
    return copies;
  }

  onSettled(key: string, listener: () => void): () => void {
    const listeners = this.#listeners.get(key) ?? new Set();
    listeners.add(listener);
    this.#listeners.set(key, listeners);
    return () => listeners.delete(listener);
  }

  begin(key: string, value: unknown, whileSaving = false): number {
    const ticket = ++this.#tickets;
    this.#entries.set(key, { value, ticket, whileSaving });
    this.#newest.set(key, ticket);
    this.#saved.delete(key);
    this.#changed();
    return ticket;
  }

  /** Whether no later save of the copy under `key` began since the one holding `ticket`. */
  isNewest(key: string, ticket: number): boolean {
    return this.#newest.get(key) === ticket;
  }

  settle(key: string, ticket: number, failure?: string): void {
    const entry = this.#entries.get(key);
    if (entry?.ticket !== ticket) return;
    if (failure === undefined || entry.whileSaving) this.#entries.delete(key);
    else entry.failure = failure;
    if (failure === undefined) this.#saved.add(key);
    else this.#saved.delete(key);
    this.#changed();
    for (const listener of [...(this.#listeners.get(key) ?? [])]) listener();
  }

  kept<T>(key: string): KeptCopy<T> | undefined {
    const entry = this.#entries.get(key);
    if (!entry) return undefined;
    return { value: entry.value as T, failure: entry.failure ?? '', saving: entry.failure === undefined };
  }

  track(key: string, value: unknown): void {
    const entry = this.#entries.get(key);
    if (!entry) return;
    entry.value = value;
    this.#changed();
  }

  discard(key: string): void {
    this.#saved.delete(key);
    if (this.#entries.delete(key)) this.#changed();
  }
}

interface SaveContext {
  desk: SaveDesk;
  toast: ToastApi | null;
  explain(error: unknown): string;
}

const SavesContext = createContext<SaveContext | null>(null);
// Outside the frame (a view's own test) the failure goes to the console, never nowhere.
const LONE_DESK = new SaveDesk();

export interface SavesProviderProps {
  children?: ReactNode;
  /** The text of a failed save's error (the engine's message). */
  explain(error: unknown): string;
}

/** Sits below the toasts and above the views, so saves and their working copies outlive a view. */
export function SavesProvider({ children, explain }: SavesProviderProps) {
  const toast = useOptionalToast();
  const [desk] = useState(() => new SaveDesk());
  const value = useMemo(() => ({ desk, toast, explain }), [desk, toast, explain]);
  return <SavesContext.Provider value={value}>{children}</SavesContext.Provider>;
}

function useSaveContext(): SaveContext {
  return useContext(SavesContext) ?? { desk: LONE_DESK, toast: null, explain: messageOf };
}

const NO_COPIES: ReadonlyMap<string, KeptCopy<unknown>> = new Map();

/**
 * The copies of the saves under `area` (keys `area` and `area/<id>`), by id ('' for `area`'s own),
 * whether begun by this view or by an earlier one: the view shows each over what the engine
 * answers, so no read replaces a copy while its save is on its way, nor one whose save failed.
 * When a save of one ended well `reread` reads the engine again, and the copy stays shown until
 * that read settled: then the engine's answer shows.
 */
export function useKeptCopies<T>(area: string, reread?: () => unknown): ReadonlyMap<string, KeptCopy<T>> {
  const { desk } = useSaveContext();
  const copies = useSyncExternalStore(desk.watch, () => desk.under<T>(area));
  const latestReread = useRef(reread);
  useLayoutEffect(() => {
    latestReread.current = reread;
  });
  const [rereading, setRereading] = useState(NO_COPIES as ReadonlyMap<string, KeptCopy<T>>);
  const before = useRef(copies);
  // Before the paint: a copy that ended must not be missing from both for one frame.
  useLayoutEffect(() => {
    const key = (id: string) => (id === '' ? area : `${area}/${id}`);
    const ended = [...before.current].filter(
      ([id, copy]) => copy.saving && !copies.get(id)?.saving && desk.savedWell(key(id)),
    );
    before.current = copies;
    if (ended.length === 0) return;
    // Still shown as on its way: the engine's answer replaces it, not the read from before the save.
    const held = ended;
    setRereading((now) => new Map([...now, ...held]));
    void Promise.resolve(latestReread.current?.())
      .catch(() => undefined)
      .then(() =>
        setRereading((now) => new Map([...now].filter(([id, copy]) => !held.some(([i, c]) => i === id && c === copy)))),
      );
  }, [area, copies, desk]);
  return useMemo(() => (rereading.size === 0 ? copies : new Map([...rereading, ...copies])), [copies, rereading]);
}

/** The copy of the save under `key` (see `useKeptCopies`). */
export function useKeptCopy<T>(key: string, reread?: () => unknown): KeptCopy<T> | undefined {
  return useKeptCopies<T>(key, reread).get('');
}

/** The save runner of the calling component: it knows whether that component is still shown. */
export function useSaves(): Saves {
  const { desk, toast, explain } = useSaveContext();
  const shown = useRef(true);
  useEffect(() => {
    shown.current = true;
    return () => {
      shown.current = false;
    };
  }, []);

  const run = useCallback(
    async <T,>(request: SaveRequest<T>): Promise<SaveOutcome<T> | undefined> => {
      const { keep, stillShown } = request;
      const here = () => shown.current && (stillShown?.() ?? true);
      const ticket = keep ? desk.begin(keep.key, keep.value, keep.whileSaving) : 0;
      const newest = () => !keep || desk.isNewest(keep.key, ticket);
      let sign: number | undefined;
      const slow = setTimeout(() => {
        if (toast)
          sign = toast.push({
            variant: 'info',
            text: `${request.failure} yet — waiting for the engine`,
            durationMs: 0,
          });
      }, SLOW_SAVE_MS);
      let limit: ReturnType<typeof setTimeout> | undefined;
      const timedOut = new Promise<never>((_, reject) => {
        limit = setTimeout(() => reject(new Error(SAVE_TIMED_OUT)), SAVE_TIME_LIMIT_MS);
      });
      const ended = () => {
        clearTimeout(slow);
        clearTimeout(limit);
        if (sign !== undefined) toast?.dismiss(sign);
      };
      try {
        const value = await Promise.race([request.task(), timedOut]);
        ended();
        if (keep) desk.settle(keep.key, ticket);
        return newest() && here() ? { ok: true, value } : undefined;
      } catch (error) {
        ended();
        const text = (request.explain ?? explain)(error);
        const failure = `${request.failure}: ${text}`;
        if (keep) desk.settle(keep.key, ticket, failure);
        const inView = here();
        if (!inView || request.inline === false) {
          if (toast) toast.push({ variant: 'error', text: failure, durationMs: 0 });
          else console.error(failure);
        }
        return newest() && inView ? { ok: false, error, text } : undefined;
      }
    },
    [desk, toast, explain],
  );

  return useMemo(
    () => ({
      run,
      kept: <T,>(key: string) => desk.kept<T>(key),
      onSettled: (key: string, listener: () => void) => desk.onSettled(key, listener),
      track: (key: string, value: unknown) => desk.track(key, value),
      discard: (key: string) => desk.discard(key),
    }),
    [run, desk],
  );
}
