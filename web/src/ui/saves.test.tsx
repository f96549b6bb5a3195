import { act, render, screen, within } from '@testing-library/react';
import { useEffect } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { SavesProvider, useSaves, type SaveOutcome, type SaveRequest, type Saves } from './saves';
import { ToastProvider } from './Toast';

function Probe({ onSaves }: { onSaves(saves: Saves): void }) {
  const saves = useSaves();
  useEffect(() => {
    onSaves(saves);
  }, [saves, onSaves]);
  return null;
}

/** A save runner inside the frame's providers, whose view can be taken away. */
function setup() {
  let saves!: Saves;
  let other!: Saves;
  const tree = (shown: boolean) => (
    <ToastProvider>
      <SavesProvider explain={(error) => `engine: ${(error as Error).message}`}>
        {shown ? <Probe onSaves={(s) => (saves = s)} /> : null}
        <Probe onSaves={(s) => (other = s)} />
      </SavesProvider>
    </ToastProvider>
  );
  const view = render(tree(true));
  const toasts = () =>
    within(screen.getByRole('region', { name: 'Notifications' }))
      .queryAllByRole('paragraph')
      .map((p) => p.textContent);
  return { saves: () => saves, other: () => other, leave: () => view.rerender(tree(false)), toasts };
}

function held<T>() {
  let settle!: { resolve(value: T): void; reject(error: Error): void };
  const promise = new Promise<T>((resolve, reject) => (settle = { resolve, reject }));
  return { promise, ...settle };
}

type Ending = 'succeeds' | 'fails';

describe('a save', () => {
  it.each<[string, Ending, boolean, Partial<SaveRequest<string>>, string[], 'ok' | 'failed' | 'gone', boolean]>([
    // what, ending, view left first, request, toasts, outcome, working copy kept
    ['fails while its view is shown', 'fails', false, {}, [], 'failed', true],
    ['fails after its view was left', 'fails', true, {}, ['Spec not saved: engine: disk full'], 'gone', true],
    [
      'fails in a view with no place of its own for it',
      'fails',
      false,
      { inline: false },
      ['Spec not saved: engine: disk full'],
      'failed',
      true,
    ],
    [
      'fails once what it was for is no longer shown',
      'fails',
      false,
      { stillShown: () => false },
      ['Spec not saved: engine: disk full'],
      'gone',
      true,
    ],
    [
      'fails with an explanation of its own',
      'fails',
      true,
      { explain: () => 'no room' },
      ['Spec not saved: no room'],
      'gone',
      true,
    ],
    ['succeeds while its view is shown', 'succeeds', false, {}, [], 'ok', false],
    ['succeeds after its view was left', 'succeeds', true, {}, [], 'gone', false],
  ])('that %s', async (_what, ending, leaveFirst, extra, toasts, outcome, kept) => {
    const harness = setup();
    const answer = held<string>();
    let result: SaveOutcome<string> | undefined | 'pending' = 'pending';
    void harness
      .saves()
      .run({ failure: 'Spec not saved', task: () => answer.promise, keep: { key: 'spec', value: 'draft' }, ...extra })
      .then((r) => (result = r));
    if (leaveFirst) harness.leave();
    await act(async () => {
      if (ending === 'succeeds') answer.resolve('stored');
      else answer.reject(new Error('disk full'));
      await answer.promise.catch(() => {});
    });
    expect(harness.toasts()).toEqual(toasts);
    if (outcome === 'gone') expect(result).toBeUndefined();
    else expect(result).toMatchObject({ ok: outcome === 'ok' });
    expect(harness.other().kept('spec')).toEqual(
      kept ? { value: 'draft', failure: toasts[0] ?? expect.any(String), saving: false } : undefined,
    );
  });

  it('keeps what the user typed after the failure, until they drop it', async () => {
    const harness = setup();
    await act(() =>
      harness.saves().run({
        failure: 'Spec not saved',
        task: () => Promise.reject(new Error('x')),
        keep: { key: 'spec', value: 'one' },
      }),
    );
    harness.saves().track('spec', 'one two');
    expect(harness.other().kept('spec')?.value).toBe('one two');
    harness.saves().discard('spec');
    expect(harness.other().kept('spec')).toBeUndefined();
    // A key no save wrote is not tracked.
    harness.saves().track('other', 'typed');
    expect(harness.other().kept('other')).toBeUndefined();
  });

  it('under one key, lets the newest save decide what is kept', async () => {
    const harness = setup();
    const older = held<string>();
    const newer = held<string>();
    const run = (value: string, promise: Promise<string>) =>
      harness.saves().run({ failure: 'Spec not saved', task: () => promise, keep: { key: 'spec', value } });
    const first = run('old', older.promise);
    const second = run('new', newer.promise);
    let outcomes: unknown[] = [];
    await act(async () => {
      newer.resolve('stored');
      older.reject(new Error('late'));
      outcomes = await Promise.all([first, second]);
    });
    expect(harness.other().kept('spec')).toBeUndefined();
    // Only the newest save's outcome is handed back: an older one answering late changes nothing.
    expect(outcomes).toEqual([undefined, { ok: true, value: 'stored' }]);
    // A copy still on its way is offered as such, and its end is told.
    const pending = held<string>();
    const ended = vi.fn();
    const saving = run('typed', pending.promise);
    expect(harness.other().kept('spec')).toEqual({ value: 'typed', failure: '', saving: true });
    harness.other().onSettled('spec', ended);
    await act(async () => {
      pending.resolve('stored');
      await saving;
    });
    expect(ended).toHaveBeenCalledTimes(1);
    expect(harness.other().kept('spec')).toBeUndefined();
  });

  it('that hangs shows a sign after 10 s and fails after 30 s', async () => {
    vi.useFakeTimers();
    try {
      const harness = setup();
      const never = held<string>();
      void harness
        .saves()
        .run({ failure: 'Spec not saved', task: () => never.promise, keep: { key: 'spec', value: 'draft' } });
      harness.leave();
      await act(() => vi.advanceTimersByTimeAsync(10_000));
      expect(harness.toasts()).toEqual(['Spec not saved yet — waiting for the engine']);
      await act(() => vi.advanceTimersByTimeAsync(20_000));
      expect(harness.toasts()).toEqual(['Spec not saved: engine: the engine did not answer in time']);
      expect(harness.other().kept('spec')).toMatchObject({ value: 'draft', saving: false });
    } finally {
      vi.useRealTimers();
    }
  });
});
