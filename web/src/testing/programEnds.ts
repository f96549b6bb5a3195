// The desktop program's end as the page meets it, for tests under fake timers: the event it
// dispatches before it stops the engine, then its wait (1.5 s) for the work handed to `waitUntil`.
import { act } from '@testing-library/react';
import { vi } from 'vitest';
import { SHELL_QUIT_EVENT } from '../desktop/shellQuit';

/**
 * Resolves to the page's combined answer: 'keep' when any work asked the program to keep running.
 * `meanwhile` runs while the program waits (an answer that arrives within the wait).
 */
export async function programEnds(meanwhile?: () => void): Promise<string> {
  const waits: Promise<unknown>[] = [];
  const event = Object.assign(new Event(SHELL_QUIT_EVENT), { waitUntil: (work: Promise<unknown>) => waits.push(work) });
  window.dispatchEvent(event);
  let answers: unknown[] = [];
  await act(async () => {
    await vi.advanceTimersByTimeAsync(500);
    meanwhile?.();
    const all = Promise.all(waits).then((done) => (answers = done));
    await vi.advanceTimersByTimeAsync(1000);
    await all;
  });
  return answers.includes('keep') ? 'keep' : 'quit';
}
