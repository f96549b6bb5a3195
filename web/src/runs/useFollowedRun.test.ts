import { act, renderHook } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { deferred, type Deferred } from '../testing/deferred';
import { useFollowedRun } from './useFollowedRun';

interface View {
  phase: string;
}

/** A run whose every fetch waits for the test to answer it; the journal's snapshots are fired by hand. */
function heldRun() {
  const fetches: Deferred<View>[] = [];
  const load = vi.fn(() => {
    const answer = deferred<View>();
    fetches.push(answer);
    return answer.promise;
  });
  let snapshot = () => {};
  const follow = vi.fn((_runId: string, _after: number, _onEvent: unknown, onSnapshot: () => void) => {
    snapshot = onSnapshot;
    return () => {};
  });
  const hook = renderHook(() => useFollowedRun<View, { seq: number }>('run-1', load, follow, 'test-run:control'));
  const phase = () => hook.result.current.view?.phase;
  return { fetches, hook, phase, snapshot: () => act(() => snapshot()) };
}

const settle = (answer: Deferred<View>, phase: string) => act(async () => answer.resolve({ phase }));

describe('a followed run', () => {
  it('shows the newest fetch and drops an older answer that arrives after it', async () => {
    const { fetches, phase, snapshot } = heldRun();
    snapshot();
    expect(fetches).toHaveLength(2);

    await settle(fetches[1], 'implementing');
    await settle(fetches[0], 'planning');
    expect(phase()).toBe('implementing');
  });

  it('drops a failure of a superseded fetch', async () => {
    const { fetches, hook, phase, snapshot } = heldRun();
    snapshot();
    await settle(fetches[1], 'implementing');
    await act(async () => fetches[0].reject(new Error('timed out')));
    expect(phase()).toBe('implementing');
    expect(hook.result.current.error).toBeNull();
  });

  it('keeps a control answer over a fetch started before it, and a fetch started after it over the control', async () => {
    const { fetches, hook, phase, snapshot } = heldRun();
    const paused = deferred<View>();
    act(() => hook.result.current.control({ failure: 'Run not paused', task: () => paused.promise }));
    await settle(paused, 'paused');
    await settle(fetches[0], 'implementing');
    expect(phase()).toBe('paused');

    const resumed = deferred<View>();
    act(() => hook.result.current.control({ failure: 'Run not resumed', task: () => resumed.promise }));
    snapshot();
    await settle(fetches[1], 'done');
    await settle(resumed, 'implementing');
    expect(phase()).toBe('done');
    // The overtaken control still frees the controls.
    expect(hook.result.current.busy).toBe(false);
  });

  it('shows a control answer though a second control was refused meanwhile', async () => {
    const { hook, phase } = heldRun();
    const paused = deferred<View>();
    const second = vi.fn(() => deferred<View>().promise);
    act(() => hook.result.current.control({ failure: 'Run not paused', task: () => paused.promise }));
    act(() => hook.result.current.control({ failure: 'Run not paused', task: second }));
    expect(second).not.toHaveBeenCalled();
    await settle(paused, 'paused');
    expect(phase()).toBe('paused');
  });
});
