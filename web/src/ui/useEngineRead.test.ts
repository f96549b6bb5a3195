/* eslint-disable react-hooks/exhaustive-deps -- the reads are made by the test's script */
import { act, render, renderHook } from '@testing-library/react';
import { createElement } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { useEngineRead } from './useEngineRead';

/** A read whose answers the test gives, one pending promise per call, with the signal it got. */
function scriptedRead() {
  const calls: { key: string; signal: AbortSignal; answer(value: string): void; fail(error: Error): void }[] = [];
  const read = (key: string) => (signal: AbortSignal) =>
    new Promise<string>((resolve, reject) => calls.push({ key, signal, answer: resolve, fail: reject }));
  return { calls, read };
}

const settle = (step: () => void) =>
  act(async () => {
    step();
    await Promise.resolve();
  });

describe('an engine read', () => {
  it.each([
    // what happens, steps, then what is shown
    ['answers', ['answer 0 a'], { data: 'a', loading: false, failed: false }],
    ['fails', ['fail 0 boom'], { data: undefined, loading: false, failed: true }],
    [
      'fails on a reload after an answer, keeping it',
      ['answer 0 a', 'reload', 'fail 1 boom'],
      { data: 'a', failed: true },
    ],
    [
      'answers a reload after a failure, clearing it',
      ['fail 0 boom', 'reload', 'answer 1 b'],
      { data: 'b', failed: false },
    ],
    ['is still loading on a reload, showing the last answer', ['answer 0 a', 'reload'], { data: 'a', loading: true }],
    ['drops an older read answering after a newer one', ['reload', 'answer 1 new', 'answer 0 old'], { data: 'new' }],
    [
      'drops an older failure after a newer answer',
      ['reload', 'answer 1 new', 'fail 0 late'],
      { data: 'new', failed: false },
    ],
    [
      'reads again when its input changes, dropping the old read',
      ['key k2', 'answer 0 old', 'answer 1 k2'],
      { data: 'k2' },
    ],
    [
      "shows a write's answer, dropping the read begun before it",
      ['write w', 'answer 0 old'],
      { data: 'w', loading: false },
    ],
    ["clears a failure with a write's answer", ['fail 0 boom', 'write w'], { data: 'w', failed: false }],
    [
      "keeps a read begun after a write's start over the write's answer",
      ['mark', 'reload', 'answer 1 read', 'write w'],
      { data: 'read' },
    ],
    [
      "shows a write's answer over a read begun before the write's start",
      ['answer 0 a', 'mark', 'write w'],
      { data: 'w', loading: false },
    ],
  ] as const)('that %s', async (_what, steps, shown) => {
    const { calls, read } = scriptedRead();
    const { result, rerender } = renderHook(({ key }) => useEngineRead(read(key), [key]), {
      initialProps: { key: 'k1' },
    });
    expect(result.current.loading).toBe(true);
    let since: number | undefined;
    for (const step of steps) {
      const [verb, index, text] = step.split(' ');
      if (verb === 'reload') await settle(() => void result.current.reload());
      else if (verb === 'key') rerender({ key: index });
      else if (verb === 'mark') since = result.current.mark();
      else if (verb === 'write') await settle(() => result.current.answer(index, since));
      else if (verb === 'answer') await settle(() => calls[Number(index)].answer(text));
      else await settle(() => calls[Number(index)].fail(new Error(text)));
    }
    expect(result.current).toMatchObject(shown);
  });

  it('aborts the running read when the component goes, and applies nothing after', async () => {
    const { calls, read } = scriptedRead();
    const onAnswer = vi.fn();
    const { result, unmount } = renderHook(() => useEngineRead(read('k'), [], { onAnswer }));
    unmount();
    expect(calls[0].signal.aborted).toBe(true);
    await settle(() => calls[0].answer('late'));
    expect(result.current.data).toBeUndefined();
    expect(onAnswer).not.toHaveBeenCalled();
  });

  it('aborts the older read when a newer one starts, and tells only the newest outcome', async () => {
    const { calls, read } = scriptedRead();
    const onAnswer = vi.fn();
    const onFailure = vi.fn();
    const { result } = renderHook(() => useEngineRead(read('k'), [], { onAnswer, onFailure }));
    await settle(() => void result.current.reload());
    expect(calls.map((call) => call.signal.aborted)).toEqual([true, false]);
    await settle(() => calls[0].fail(new Error('old')));
    await settle(() => calls[1].fail(new Error('new')));
    expect(onFailure.mock.calls).toEqual([[new Error('new')]]);
    expect(result.current.error).toEqual(new Error('new'));
    expect(onAnswer).not.toHaveBeenCalled();
  });

  it('settles a reload that a newer read overtook only once the newer answer is shown', async () => {
    const { calls, read } = scriptedRead();
    const { result } = renderHook(() => useEngineRead(read('k'), [], {}));
    let first = 'pending';
    await settle(() => void result.current.reload().then(() => (first = `settled with ${result.current.data}`)));
    await settle(() => void result.current.reload());
    // The overtaken read answers first: its caller still waits for the newest one.
    await settle(() => calls[1].answer('before'));
    expect(first).toBe('pending');
    await settle(() => calls[2].answer('after'));
    await act(async () => {
      await Promise.resolve();
    });
    expect(first).toBe('settled with after');
  });

  it('counts as loading from the first render with a new input, until its read settled', async () => {
    const { calls, read } = scriptedRead();
    const renders: [string, boolean][] = [];
    const { rerender } = renderHook(
      ({ key }) => {
        const state = useEngineRead(read(key), [key]);
        renders.push([key, state.loading]);
        return state;
      },
      { initialProps: { key: 'k1' } },
    );
    await settle(() => calls[0].answer('a'));
    renders.length = 0;
    rerender({ key: 'k2' });
    await settle(() => calls[1].answer('b'));
    expect(renders[0]).toEqual(['k2', true]);
    expect(renders.at(-1)).toEqual(['k2', false]);
  });

  it('reads nothing while it has no read', () => {
    const { result } = renderHook(() => useEngineRead(null, []));
    expect(result.current).toMatchObject({ data: undefined, loading: false, failed: false });
  });
});

describe('an engine read on a beat', () => {
  it('reads again a beat after each settled read, never while one runs, and not after the end', async () => {
    vi.useFakeTimers();
    try {
      const { calls, read } = scriptedRead();
      const { unmount } = renderHook(() => useEngineRead(read('k'), [], { everyMs: 3000 }));
      await act(() => vi.advanceTimersByTimeAsync(9000));
      expect(calls).toHaveLength(1);
      await settle(() => calls[0].fail(new Error('busy')));
      await act(() => vi.advanceTimersByTimeAsync(3000));
      expect(calls).toHaveLength(2);
      await settle(() => calls[1].answer('a'));
      unmount();
      await act(() => vi.advanceTimersByTimeAsync(9000));
      expect(calls).toHaveLength(2);
    } finally {
      vi.useRealTimers();
    }
  });

  it('draws nothing below it again on a beat that answers what shows, and draws a changed answer', async () => {
    vi.useFakeTimers();
    try {
      const answers = [{ runs: ['a'] }, { runs: ['a'] }, { runs: ['a', 'b'] }];
      const read = () => Promise.resolve(answers.shift() ?? { runs: [] });
      const drawn: string[] = [];
      const Rows = ({ runs }: { runs: string[] }) => {
        drawn.push(runs.join());
        return null;
      };
      const Poller = () => {
        const { data, loading } = useEngineRead(read, [], { everyMs: 3000 });
        return createElement(Rows, { runs: loading ? ['…'] : (data?.runs ?? []) });
      };
      render(createElement(Poller));
      await act(() => vi.advanceTimersByTimeAsync(0));
      expect(drawn).toEqual(['…', 'a']);
      await act(() => vi.advanceTimersByTimeAsync(3000));
      expect(drawn).toEqual(['…', 'a']);
      await act(() => vi.advanceTimersByTimeAsync(3000));
      expect(drawn).toEqual(['…', 'a', 'a,b']);
    } finally {
      vi.useRealTimers();
    }
  });

  it('keeps the answer it shows when a later read answers an equal one', async () => {
    const { calls } = scriptedRead();
    const read = () =>
      new Promise<{ runs: string[] }>((resolve) =>
        calls.push({
          key: 'k',
          signal: new AbortController().signal,
          answer: () => resolve({ runs: ['a'] }),
          fail: () => {},
        }),
      );
    const { result } = renderHook(() => useEngineRead(read, []));
    await settle(() => calls[0].answer(''));
    const shown = result.current.data;
    await settle(() => void result.current.reload());
    await settle(() => calls[1].answer(''));
    expect(result.current.data).toBe(shown);
  });
});
