import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { retryWhileConnecting } from './retryWhileConnecting';

function failingTimes<T>(failures: number, failure: () => unknown, answer: T) {
  let calls = 0;
  const fn = vi.fn(async () => {
    calls += 1;
    if (calls <= failures) throw failure();
    return answer;
  });
  return fn;
}

describe('retryWhileConnecting', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('rides out 59 transport failures 300 ms apart and returns the answer', async () => {
    const fn = failingTimes(59, () => new TypeError('Failed to fetch'), 'state');
    const result = retryWhileConnecting(fn);
    await vi.advanceTimersByTimeAsync(59 * 300 - 1);
    expect(fn).toHaveBeenCalledTimes(59);
    await vi.advanceTimersByTimeAsync(1);
    await expect(result).resolves.toBe('state');
    expect(fn).toHaveBeenCalledTimes(60);
  });

  it('gives up after the 60th transport failure with that failure', async () => {
    let n = 0;
    const fn = vi.fn(async () => {
      n += 1;
      throw new TypeError(`attempt ${n}`);
    });
    const result = retryWhileConnecting(fn);
    const settled = expect(result).rejects.toThrow('attempt 60');
    await vi.advanceTimersByTimeAsync(60 * 300);
    await settled;
    expect(fn).toHaveBeenCalledTimes(60);
  });

  it('rethrows an answer of the engine at once', async () => {
    const fn = failingTimes(1, () => Object.assign(new Error('state: 500'), { status: 500 }), 'never');
    await expect(retryWhileConnecting(fn)).rejects.toThrow('state: 500');
    expect(fn).toHaveBeenCalledTimes(1);
  });
});
