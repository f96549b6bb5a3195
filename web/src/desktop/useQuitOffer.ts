// The desktop program's Quit and close while a change is not stored: the end waits a short while
// for every writer's last write; if one still holds a change the engine has not stored, the
// program keeps running and the page offers to quit anyway or keep trying.
import { useCallback, useEffect, useRef, useState } from 'react';
import { onShellQuit, quitShell } from './shellQuit';

/** How long the program's end waits for the last writes before it asks; the program waits 2 s at most. */
export const QUIT_SAVE_WAIT_MS = 1500;

/** A writer of the page whose changes the program's end waits for. */
export interface QuitWaiter {
  /** What the offer calls its changes, in lower case ("chats", "settings"). */
  what: string;
  /** Sends what waits now; settles once the writes under way have settled. */
  flush(): Promise<unknown>;
  /** True while a change is shown that the engine has not stored. */
  readonly unsaved: boolean;
}

export interface QuitOffer {
  /** What the offer names as not saved, in the writers' order; empty while no offer is shown. */
  unsaved: string[];
  /** Ends the program without the unsaved changes. */
  quitAnyway(): void;
  /** Closes the offer; the writers keep trying. */
  keepTrying(): void;
}

const NOTHING: string[] = [];

function settledWithin(work: Promise<unknown>, ms: number): Promise<void> {
  return new Promise((resolve) => {
    const timer = setTimeout(resolve, ms);
    void work
      .catch(() => {})
      .then(() => {
        clearTimeout(timer);
        resolve();
      });
  });
}

/** "chats", "chats and settings", "chats, settings and notes". */
function listed(names: string[]): string {
  return names.length < 2 ? names.join('') : `${names.slice(0, -1).join(', ')} and ${names[names.length - 1]}`;
}

/** The offer's title and text for what is not saved. */
export function quitOfferText(unsaved: string[]): { title: string; message: string } {
  const what = listed(unsaved);
  return {
    title: `${what.charAt(0).toUpperCase()}${what.slice(1)} not saved`,
    message: `The engine has not stored the latest changes to your ${what}. Quitting now loses them.`,
  };
}

/** `waiters` is read when the end comes; it may change between renders. */
export function useQuitOffer(waiters: readonly QuitWaiter[]): QuitOffer {
  const [unsaved, setUnsaved] = useState(NOTHING);
  const current = useRef(waiters);
  current.current = waiters;
  // Set once the user chose to quit anyway: the program's end then goes ahead.
  const leaving = useRef(false);

  useEffect(
    () =>
      onShellQuit(async () => {
        if (leaving.current) return 'quit';
        const all = current.current;
        await settledWithin(Promise.all(all.map((waiter) => waiter.flush())), QUIT_SAVE_WAIT_MS);
        const left = all.filter((waiter) => waiter.unsaved).map((waiter) => waiter.what);
        if (left.length === 0) return 'quit';
        setUnsaved(left);
        return 'keep';
      }),
    [],
  );

  const quitAnyway = useCallback(() => {
    leaving.current = true;
    setUnsaved(NOTHING);
    quitShell().catch(() => {
      leaving.current = false;
    });
  }, []);
  const keepTrying = useCallback(() => {
    setUnsaved(NOTHING);
    if (!leaving.current) for (const waiter of current.current) void waiter.flush().catch(() => {});
  }, []);

  return { unsaved, quitAnyway, keepTrying };
}
