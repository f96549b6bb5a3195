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
    getCodingRun: vi.fn(async (runId: string) => ({ runId, phase: 'planning' }) as CodingRunView),
  };
  const answer = (index: number, runs: unknown) => act(async () => pending[index](runs));
  return { client, pending, answer };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('frame run state', () => {
  it('polls while the drawer is closed, and not while it is open', async () => {
    const { client } = heldLists();
    const { result } = renderHook(() => useRunsOverview(client, () => {}));
    expect(client.listCodingRuns).toHaveBeenCalledTimes(1);
    act(() => vi.advanceTimersByTime(5000));
    expect(client.listCodingRuns).toHaveBeenCalledTimes(2);
    act(() => result.current.openDrawer());
    expect(client.listCodingRuns).toHaveBeenCalledTimes(3);
    act(() => vi.advanceTimersByTime(5000 * 3));
    expect(client.listCodingRuns).toHaveBeenCalledTimes(3);
    act(() => result.current.closeDrawer());
    expect(client.listCodingRuns).toHaveBeenCalledTimes(4);
  });

  it('drops an answer overtaken by a newer request, one of a stopped poll too', async () => {
    const { client, answer } = heldLists();
    const { result } = renderHook(() => useRunsOverview(client, () => {}));
    act(() => vi.advanceTimersByTime(5000));
    await answer(1, [run('newer', 'planning')]);
    await answer(0, [run('older', 'planning')]);
    expect(result.current.runsOverview.map((r) => r.runId)).toEqual(['newer']);

    act(() => vi.advanceTimersByTime(5000));
    act(() => result.current.openDrawer());
    await answer(2, [run('stopped poll', 'planning')]);
    expect(result.current.runsOverview.map((r) => r.runId)).toEqual(['newer']);
    await answer(3, [run('on opening', 'planning')]);
    expect(result.current.runsOverview.map((r) => r.runId)).toEqual(['on opening']);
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

  it('takes a non-list answer as no runs', async () => {
    const { client, answer } = heldLists();
    const { result } = renderHook(() => useRunsOverview(client, () => {}));
    await answer(0, { runs: [run('a', 'planning')] });
    expect(result.current.runsOverview).toEqual([]);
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

  it('shows the full view of a fetched run and closes the drawer, or does nothing when the fetch fails', async () => {
    const { client } = heldLists();
    const shown: string[] = [];
    const { result } = renderHook(() => useRunsOverview(client, (view) => shown.push(view.runId ?? '')));
    act(() => result.current.openDrawer('a'));
    await act(async () => result.current.openFullView('a'));
    expect([shown, result.current.logDrawerOpen]).toEqual([['a'], false]);

    client.getCodingRun = vi.fn(async () => Promise.reject(new Error('gone')));
    act(() => result.current.openDrawer('b'));
    await act(async () => result.current.openFullView('b'));
    expect([shown, result.current.logDrawerOpen]).toEqual([['a'], true]);
  });
});
