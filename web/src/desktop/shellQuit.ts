// The desktop program's last word to the page before it stops the engine: it dispatches
// `SHELL_QUIT_EVENT` in the main window's top frame and waits, a short while at most, for the
// work handed to the event's `waitUntil`.

export const SHELL_QUIT_EVENT = 'orvia-quit';

interface ShellQuitEvent extends Event {
  waitUntil(work: Promise<unknown>): void;
}

function isShellQuitEvent(event: Event): event is ShellQuitEvent {
  return typeof (event as Partial<ShellQuitEvent>).waitUntil === 'function';
}

/** Runs `finish` when the program is about to end; it waits for the promise. Returns the unsubscribe. */
export function onShellQuit(finish: () => Promise<unknown>): () => void {
  const listener = (event: Event) => {
    if (isShellQuitEvent(event)) event.waitUntil(finish());
  };
  window.addEventListener(SHELL_QUIT_EVENT, listener);
  return () => window.removeEventListener(SHELL_QUIT_EVENT, listener);
}
