import { describe, expect, it } from 'vitest';
import { FIRST_STEP_MESSAGE, newConnectRunID, runReducer, type ConnectRun, type RunAction } from './progressRun';

const begin = (runId = 'run-a'): RunAction => ({ type: 'begin', runId, title: 'Connecting to DEV', startedAt: 1000 });
const step = (message: string, runId?: string): RunAction => ({
  type: 'step',
  runId,
  step: { status: 'info', message },
});
const play = (...actions: RunAction[]) => actions.reduce<ConnectRun | null>(runReducer, null);
const messages = (run: ConnectRun | null) => run?.steps.map((s) => s.message);

describe('runReducer', () => {
  it('begins with the first step and replaces any earlier run, failed or not', () => {
    const failed = play(begin('old'), { type: 'end', end: { error: 'boom' } });
    const run = runReducer(failed, begin('new'));
    expect(run).toMatchObject({ runId: 'new', error: null, finished: false, backgrounded: false });
    expect(run?.steps).toEqual([{ status: 'start', message: FIRST_STEP_MESSAGE }]);
  });

  it('keeps the newest 200 of 250 steps', () => {
    const steps = Array.from({ length: 250 }, (_, i) => step(`step ${i}`, 'run-a'));
    const run = play(begin(), ...steps);
    expect(run?.steps).toHaveLength(200);
    expect(run?.steps[0].message).toBe('step 50');
    expect(run?.steps[200 - 1].message).toBe('step 249');
  });

  it.each([
    ['another run', [begin(), step('dropped', 'run-b')]],
    ['no run', [step('dropped', 'run-a')]],
    ['a failed run', [begin(), { type: 'end', end: { error: 'x' } } as RunAction, step('dropped', 'run-a')]],
  ])('drops narration of %s', (_, actions) => {
    expect(messages(play(...actions)) ?? []).not.toContain('dropped');
  });

  it('ends without an error by removing the run, with one by keeping it failed', () => {
    expect(play(begin(), { type: 'end', end: {} })).toBeNull();
    expect(play(begin(), { type: 'end', end: { runId: 'run-a', error: 'Connect failed.' } })).toMatchObject({
      error: 'Connect failed.',
      finished: true,
    });
    expect(play(begin(), { type: 'end', end: { error: 'x' } }, { type: 'close' })).toBeNull();
  });

  it('ignores the end of a replaced run', () => {
    const run = play(begin('old'), begin('new'), { type: 'end', end: { runId: 'old', error: 'late failure' } });
    expect(run).toMatchObject({ runId: 'new', error: null, finished: false });
    expect(play(begin('new'), { type: 'end', end: { runId: 'old' } })?.runId).toBe('new');
  });

  it('keeps a backgrounded run until its end, which can still fail it', () => {
    const hidden = play(begin(), { type: 'background' }, step('more', 'run-a'));
    expect(hidden).toMatchObject({ backgrounded: true });
    expect(messages(hidden)).toContain('more');
    expect(runReducer(hidden, { type: 'end', end: { runId: 'run-a', error: 'x' } })).toMatchObject({
      backgrounded: true,
      finished: true,
    });
  });
});

describe('newConnectRunID', () => {
  it('falls back to a time-and-random id without randomUUID', () => {
    const original = crypto.randomUUID;
    Object.defineProperty(crypto, 'randomUUID', { value: undefined, configurable: true });
    try {
      expect(newConnectRunID()).toMatch(/^run-[0-9a-z]+-[0-9a-z]{8}$/);
    } finally {
      Object.defineProperty(crypto, 'randomUUID', { value: original, configurable: true });
    }
    expect(newConnectRunID()).toMatch(/^[0-9a-f-]{36}$/);
  });
});
