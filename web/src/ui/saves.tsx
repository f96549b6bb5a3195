// The one way a view writes to the engine. A save outlives the view that started it: its failure
// reaches the user wherever they went (a sticky toast naming it, with the engine's text), and the
// working copy it wrote is kept above the views until a save of it succeeds, so that the view
// shows it again, still marked unsaved. A view that comes back while the save is on its way is
// handed the copy too, and told when that save ends. A save that hangs shows a sign after 10 s
// and fails after 30 s, like any other failure.
import { createContext, useCallback, useContext, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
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
  /** The working copy this save writes, kept under `key` until a save of it succeeds. */
  keep?: { key: string; value: unknown };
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
}

/** The kept working copies, by key; the newest save of a key decides what happens to it. */
export class SaveDesk {
  readonly #entries = new Map<string, Entry>();
  readonly #listeners = new Map<string, Set<() => void>>();
  readonly #newest = new Map<string, number>();
  #tickets = 0;

  onSettled(key: string, listener: () => void): () => void {
    const listeners = this.#listeners.get(key) ?? new Set();
    listeners.add(listener);
    this.#listeners.set(key, listeners);
    return () => listeners.delete(listener);
  }

  begin(key: string, value: unknown): number {
    const ticket = ++this.#tickets;
    this.#entries.set(key, { value, ticket });
    this.#newest.set(key, ticket);
    return ticket;
  }

  /** Whether no later save of the copy under `key` began since the one holding `ticket`. */
  isNewest(key: string, ticket: number): boolean {
    return this.#newest.get(key) === ticket;
  }

  settle(key: string, ticket: number, failure?: string): void {
    const entry = this.#entries.get(key);
    if (entry?.ticket !== ticket) return;
    if (failure === undefined) this.#entries.delete(key);
    else entry.failure = failure;
    for (const listener of [...(this.#listeners.get(key) ?? [])]) listener();
  }

  kept<T>(key: string): KeptCopy<T> | undefined {
    const entry = this.#entries.get(key);
    if (!entry) return undefined;
    return { value: entry.value as T, failure: entry.failure ?? '', saving: entry.failure === undefined };
  }

  track(key: string, value: unknown): void {
    const entry = this.#entries.get(key);
    if (entry) entry.value = value;
  }

  discard(key: string): void {
    this.#entries.delete(key);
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

/** The save runner of the calling component: it knows whether that component is still shown. */
export function useSaves(): Saves {
  const context = useContext(SavesContext);
  const { desk, toast, explain } = context ?? { desk: LONE_DESK, toast: null, explain: messageOf };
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
      const ticket = keep ? desk.begin(keep.key, keep.value) : 0;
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
