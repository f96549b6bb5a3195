import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { CodingRunSummary, CodingRunView } from '../api';
import { useRunsOverview, type RunsOverviewClient } from './useRunsOverview';

const run = (runId: string, phase: string): CodingRunSummary => ({ runId, phase, status: 'active' });

/** A client whose list answers the test settles by hand, in any order. */
function heldLists() {
  const pending: ((runs: unknown) => void)[] = [];
  const client: RunsOverviewClient = {
    listCodingRuns: vi.fn(() => new Promise<CodingRunSummary[]>((resolve) => pending.push(resolve as never))),
  };
  const answer = (index: number, runs: unknown) => act(async () => pending[index](runs));
  return { client, pending, answer };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('frame run state', () => {
  it('polls while the drawer is closed, a beat after each answer, and not while it is open', async () => {
    const { client, answer } = heldLists();
    const { result } = renderHook(() => useRunsOverview(client, () => {}));
    expect(client.listCodingRuns).toHaveBeenCalledTimes(1);
    // An engine that has not answered yet is not asked again.
    act(() => vi.advanceTimersByTime(5000 * 2));
    expect(client.listCodingRuns).toHaveBeenCalledTimes(1);
    await answer(0, []);
    act(() => vi.advanceTimersByTime(5000));
    expect(client.listCodingRuns).toHaveBeenCalledTimes(2);
    act(() => result.current.openDrawer());
    await answer(1, [run('late', 'planning')]);
    act(() => vi.advanceTimersByTime(5000 * 3));
    expect(client.listCodingRuns).toHaveBeenCalledTimes(2);
    expect(result.current.runsOverview).toEqual([]);
    act(() => result.current.closeDrawer());
    expect(client.listCodingRuns).toHaveBeenCalledTimes(3);
  });

  it('keeps the list it holds when a poll answers the same runs, so what reads it is not drawn again', async () => {
    const { client, answer } = heldLists();
    const { result } = renderHook(() => useRunsOverview(client, () => {}));
    await answer(0, [run('a', 'planning'), run('b', 'completed')]);
    const held = result.current.runsOverview;
    act(() => vi.advanceTimersByTime(5000));
    await answer(1, [run('a', 'planning'), run('b', 'completed')]);
    expect(result.current.runsOverview).toBe(held);
    act(() => vi.advanceTimersByTime(5000));
    await answer(2, [run('a', 'implementing'), run('b', 'completed')]);
    expect(result.current.runsOverview.map((r) => r.phase)).toEqual(['implementing', 'completed']);
  });

  it.each([
    [[run('a', 'completed'), run('b', 'planning')], undefined, 'b'],
    [[run('a', 'completed'), run('b', 'failed')], undefined, 'a'],
    [[run('a', 'planning')], 'handed-off', 'handed-off'],
  ])('opens over %j, asked for %s, on %s', async (runs, asked, chosen) => {
    const { client, answer } = heldLists();
    const { result } = renderHook(() => useRunsOverview(client, () => {}));
    await answer(0, runs);
    act(() => result.current.openDrawer(asked));
    expect([result.current.logDrawerOpen, result.current.logDrawerRunId]).toEqual([true, chosen]);
  });

  it('shows a run full-size and closes the drawer', () => {
    const { client } = heldLists();
    const shown: string[] = [];
    const { result } = renderHook(() => useRunsOverview(client, (view) => shown.push(view.runId ?? '')));
    act(() => result.current.openDrawer('a'));
    act(() => result.current.showFullView({ runId: 'a', phase: 'planning' } as CodingRunView));
    expect([shown, result.current.logDrawerOpen]).toEqual([['a'], false]);
  });
});
