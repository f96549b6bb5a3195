import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { programEnds } from '../testing/programEnds';
import { quitOfferText, useQuitOffer, type QuitWaiter } from './useQuitOffer';

type Outcome = 'stored' | 'hangs' | 'refused';

/** A writer whose last write ends as `outcome`. */
function waiter(what: string, outcome: Outcome) {
  const unsaved = outcome !== 'stored';
  const flush = vi.fn(() => {
    if (outcome === 'refused') return Promise.reject(new Error('disk full'));
    return outcome === 'hangs' ? new Promise<void>(() => {}) : Promise.resolve();
  });
  return {
    what,
    flush,
    get unsaved() {
      return unsaved;
    },
  } satisfies QuitWaiter;
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  vi.useRealTimers();
  Reflect.deleteProperty(window, '__ORVIA_SHELL__');
});

describe('useQuitOffer', () => {
  it.each<[string, Outcome, Outcome, string[]]>([
    ['both stored', 'stored', 'stored', []],
    ['the settings write hangs', 'stored', 'hangs', ['settings']],
    ['the chats refused', 'refused', 'stored', ['chats']],
    ['both not stored', 'refused', 'hangs', ['chats', 'settings']],
  ])('at the end, %s: offers %j', async (_name, chats, settings, offered) => {
    const writers = [waiter('chats', chats), waiter('settings', settings)];
    const { result } = renderHook(() => useQuitOffer(writers));
    expect(await programEnds()).toBe(offered.length > 0 ? 'keep' : 'quit');
    expect(result.current.unsaved).toEqual(offered);
    for (const writer of writers) expect(writer.flush).toHaveBeenCalledTimes(1);
  });

  it.each<[string[], string, string]>([
    [
      ['chats'],
      'Chats not saved',
      'The engine has not stored the latest changes to your chats. Quitting now loses them.',
    ],
    [
      ['settings'],
      'Settings not saved',
      'The engine has not stored the latest changes to your settings. Quitting now loses them.',
    ],
    [
      ['chats', 'settings'],
      'Chats and settings not saved',
      'The engine has not stored the latest changes to your chats and settings. Quitting now loses them.',
    ],
  ])('names %j', (unsaved, title, message) => {
    expect(quitOfferText(unsaved)).toEqual({ title, message });
  });

  it('quits anyway through the program, whose next end then goes ahead', async () => {
    const invoke = vi.fn(() => Promise.resolve(null));
    Object.defineProperty(window, '__ORVIA_SHELL__', { configurable: true, value: { invoke } });
    const { result } = renderHook(() => useQuitOffer([waiter('settings', 'hangs')]));
    expect(await programEnds()).toBe('keep');
    act(() => result.current.quitAnyway());
    expect(invoke).toHaveBeenCalledWith('plugin:process|exit', { code: 0 });
    expect(result.current.unsaved).toEqual([]);
    expect(await programEnds()).toBe('quit');
  });

  it('keeps trying: the offer closes, every writer is flushed again and the next end asks again', async () => {
    const writers = [waiter('chats', 'refused'), waiter('settings', 'hangs')];
    const { result } = renderHook(() => useQuitOffer(writers));
    expect(await programEnds()).toBe('keep');
    act(() => result.current.keepTrying());
    expect(result.current.unsaved).toEqual([]);
    for (const writer of writers) expect(writer.flush).toHaveBeenCalledTimes(2);
    expect(await programEnds()).toBe('keep');
    expect(result.current.unsaved).toEqual(['chats', 'settings']);
  });
});
