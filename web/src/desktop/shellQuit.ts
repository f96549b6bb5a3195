// The desktop program's last word to the page before it stops the engine: it dispatches
// `SHELL_QUIT_EVENT` in the main window's top frame and waits, a short while at most, for the
// work handed to the event's `waitUntil`. Work that resolves to 'keep' keeps the program running
// when the user asked for the end ("Quit orvia", the window's close); the end signals end it anyway.
import { invokeShell } from './shellBridge';

export const SHELL_QUIT_EVENT = 'orvia-quit';

/** What the page tells the program: end, or keep running because its work is not saved. */
export type ShellQuitAnswer = 'quit' | 'keep';

interface ShellQuitEvent extends Event {
  waitUntil(work: Promise<unknown>): void;
}

function isShellQuitEvent(event: Event): event is ShellQuitEvent {
  return typeof (event as Partial<ShellQuitEvent>).waitUntil === 'function';
}

/** Runs `finish` when the program is about to end; it waits for the promise. Returns the unsubscribe. */
export function onShellQuit(finish: () => Promise<ShellQuitAnswer | void>): () => void {
  const listener = (event: Event) => {
    if (isShellQuitEvent(event)) event.waitUntil(finish());
  };
  window.addEventListener(SHELL_QUIT_EVENT, listener);
  return () => window.removeEventListener(SHELL_QUIT_EVENT, listener);
}

/** Ends the desktop program (its engine stopped first); rejects outside the shell. */
export async function quitShell(): Promise<void> {
  await invokeShell('plugin:process|exit', { code: 0 });
}
