import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { ChatTree } from '../api';
import { useQuitOffer } from '../desktop/useQuitOffer';
import { programEnds } from '../testing/programEnds';
import { ChatTreeWriteBack } from './model/writeBack';
import { useLeaveGuard } from './useLeaveGuard';

const stored: ChatTree = { workspaces: [], activeWorkspaceId: 'w1', activeChatId: 'c1' };
const changed: ChatTree = { ...stored, activeChatId: 'c2' };

type SaveOutcome = 'saved' | 'refused' | 'hangs';

function saver(outcomes: SaveOutcome[]) {
  return vi.fn(() => {
    const outcome = outcomes.shift() ?? 'saved';
    if (outcome === 'saved') return Promise.resolve();
    if (outcome === 'refused') return Promise.reject(new Error('disk full'));
    return new Promise<void>(() => {});
  });
}

async function setup(outcomes: SaveOutcome[]) {
  const save = saver(outcomes);
  const writeBack = new ChatTreeWriteBack(save);
  const hook = renderHook(() => useQuitOffer([useLeaveGuard(writeBack)]));
  // A change of the loaded tree that the first save (its outcome the first of `outcomes`) has tried to store.
  writeBack.loaded(stored);
  writeBack.schedule(stored);
  writeBack.schedule(changed);
  await act(async () => {
    await vi.advanceTimersByTimeAsync(400);
  });
  return { save, writeBack, hook, guard: () => hook.result.current };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  vi.useRealTimers();
});

describe('useLeaveGuard', () => {
  it.each<[string, SaveOutcome[], string, boolean]>([
    ['saved, the last save at the end saves nothing new', ['saved'], 'quit', false],
    ['refused, then stored at the end', ['refused', 'saved'], 'quit', false],
    ['refused, and refused again at the end', ['refused', 'refused'], 'keep', true],
    ['refused, and the save at the end hangs', ['refused', 'hangs'], 'keep', true],
  ])('the program ends when the chats are %s: %s', async (_name, outcomes, answer, offered) => {
    const { guard } = await setup(outcomes);
    expect(await programEnds()).toBe(answer);
    expect(guard().unsaved).toEqual(offered ? ['chats'] : []);
  });

  it('keeps trying: the offer closes, the save is sent again and the next end asks again', async () => {
    const { guard, save } = await setup(['refused', 'refused', 'refused', 'refused']);
    expect(await programEnds()).toBe('keep');
    const sent = save.mock.calls.length;
    act(() => guard().keepTrying());
    expect(guard().unsaved).toEqual([]);
    expect(save.mock.calls.length).toBe(sent + 1);
    expect(await programEnds()).toBe('keep');
    expect(guard().unsaved).toEqual(['chats']);
  });

  it.each<[string, SaveOutcome[], boolean]>([
    ['saved', ['saved'], false],
    ['not saved', ['refused'], true],
  ])('a reload or a closed tab asks only while the chats are %s', async (_name, outcomes, asks) => {
    await setup(outcomes);
    const event = new Event('beforeunload', { cancelable: true });
    window.dispatchEvent(event);
    expect(event.defaultPrevented).toBe(asks);
  });
});
