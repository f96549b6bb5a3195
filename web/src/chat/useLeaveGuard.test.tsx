import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { ChatTree } from '../api';
import { SHELL_QUIT_EVENT } from '../desktop/shellQuit';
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

/** What the program dispatches before it ends: resolves to the page's combined answer. */
async function programEnds(): Promise<string> {
  const waits: Promise<unknown>[] = [];
  const event = Object.assign(new Event(SHELL_QUIT_EVENT), { waitUntil: (work: Promise<unknown>) => waits.push(work) });
  window.dispatchEvent(event);
  let answers: unknown[] = [];
  await act(async () => {
    const all = Promise.all(waits).then((done) => (answers = done));
    await vi.advanceTimersByTimeAsync(1500);
    await all;
  });
  return answers.includes('keep') ? 'keep' : 'quit';
}

async function setup(outcomes: SaveOutcome[]) {
  const save = saver(outcomes);
  const writeBack = new ChatTreeWriteBack(save);
  const hook = renderHook(() => useLeaveGuard(writeBack));
  // A change of the loaded tree that the first save (its outcome the first of `outcomes`) has tried to store.
  writeBack.loaded(stored);
  writeBack.schedule(stored);
  writeBack.schedule(changed);
  await act(async () => {
    await vi.advanceTimersByTimeAsync(400);
  });
  return { save, writeBack, hook, guard: () => hook.result.current };
}

function invoked(): ReturnType<typeof vi.fn> {
  const invoke = vi.fn(() => Promise.resolve(null));
  Object.defineProperty(window, '__ORVIA_SHELL__', { configurable: true, value: { invoke } });
  return invoke;
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  vi.useRealTimers();
  Reflect.deleteProperty(window, '__ORVIA_SHELL__');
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
    expect(guard().quitOffered).toBe(offered);
  });

  it('quits anyway through the program, whose next end then goes ahead', async () => {
    const invoke = invoked();
    const { guard } = await setup(['refused', 'refused', 'refused']);
    expect(await programEnds()).toBe('keep');
    act(() => guard().quitAnyway());
    expect(invoke).toHaveBeenCalledWith('plugin:process|exit', { code: 0 });
    expect(guard().quitOffered).toBe(false);
    expect(await programEnds()).toBe('quit');
  });

  it('keeps trying: the offer closes, the save is sent again and the next end asks again', async () => {
    const { guard, save } = await setup(['refused', 'refused', 'refused', 'refused']);
    expect(await programEnds()).toBe('keep');
    const sent = save.mock.calls.length;
    act(() => guard().keepTrying());
    expect(guard().quitOffered).toBe(false);
    expect(save.mock.calls.length).toBe(sent + 1);
    expect(await programEnds()).toBe('keep');
    expect(guard().quitOffered).toBe(true);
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
