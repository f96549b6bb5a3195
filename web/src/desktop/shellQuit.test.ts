import { describe, expect, it, vi } from 'vitest';
import { onShellQuit, SHELL_QUIT_EVENT, type ShellQuitAnswer } from './shellQuit';

// What the program dispatches before it stops the engine: an event whose waitUntil it awaits.
function quit(): Promise<unknown>[] {
  const waits: Promise<unknown>[] = [];
  const event = Object.assign(new Event(SHELL_QUIT_EVENT), {
    waitUntil: (work: Promise<unknown>) => waits.push(work),
  });
  window.dispatchEvent(event);
  return waits;
}

describe('onShellQuit', () => {
  it('hands the program the work to wait for until it is unsubscribed', () => {
    const work = Promise.resolve<ShellQuitAnswer>('quit');
    const finish = vi.fn(() => work);
    const unsubscribe = onShellQuit(finish);
    expect(quit()).toEqual([work]);
    unsubscribe();
    expect(quit()).toEqual([]);
    expect(finish).toHaveBeenCalledTimes(1);
  });

  it('ignores an event of that name that carries no waitUntil', () => {
    const finish = vi.fn(() => Promise.resolve());
    const unsubscribe = onShellQuit(finish);
    window.dispatchEvent(new Event(SHELL_QUIT_EVENT));
    unsubscribe();
    expect(finish).not.toHaveBeenCalled();
  });
});
