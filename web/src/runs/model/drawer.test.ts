import { describe, expect, it } from 'vitest';
import type { CodingRunSummary, CodingStreamFrame } from '../../api';
import { ConsoleBuffer } from './consoleBuffer';
import {
  COMPLETED,
  deleteTitle,
  drawerRunFor,
  FAILED,
  runMenu,
  runsIn,
  shouldStick,
  terminalButtonLabel,
} from './drawer';

const run = (runId: string, phase: string): CodingRunSummary => ({ runId, phase, status: 'active' });

describe('run-log drawer rules', () => {
  it.each([
    [0, 100, 100, true],
    [0, 80, 100, true],
    [0, 500, 100, false],
    [377, 500, 100, true],
    [376, 500, 100, false],
    [400, 500, 100, true],
  ])('shouldStick(%i, %i, %i) is %s', (top, height, client, stick) => {
    expect(shouldStick(top, height, client)).toBe(stick);
  });

  it.each([
    [[run('a', 'implementing'), run('b', 'completed')], '1 run in progress — open logs', 1],
    [
      [run('a', 'planning'), run('b', 'awaiting-change-approval'), run('c', 'paused')],
      '3 runs in progress — open logs',
      3,
    ],
    [[run('a', 'completed'), run('b', 'stale')], 'Open run logs', 0],
    [[], 'No runs', 0],
    [{ runs: [run('a', 'planning')] }, 'No runs', 0],
    [null, 'No runs', 0],
  ])('the top-bar button over %j reads %s', (runs, label, inFlight) => {
    expect(terminalButtonLabel(runs)).toEqual({ label, inFlight });
  });

  it.each([
    [[run('a', 'completed'), run('b', 'planning')], undefined, 'b'],
    [[run('a', 'completed'), run('b', 'failed')], undefined, 'a'],
    [[], undefined, null],
    [[run('a', 'planning')], 'new-run', 'new-run'],
  ])('the drawer over %j, asked for %s, opens on %s', (runs, asked, chosen) => {
    expect(drawerRunFor(runs, asked)).toBe(chosen);
  });

  it.each([
    ['awaiting-change-approval', ['review', 'stop', 'force-stop', 'delete']],
    ['awaiting-verify-approval', ['review', 'stop', 'force-stop', 'delete']],
    ['implementing', ['stop', 'force-stop', 'delete']],
    ['paused', ['stop', 'force-stop', 'delete']],
    ['completed', ['restart', 'delete']],
    ['stale', ['restart', 'delete']],
  ])('a run at %s offers %j', (phase, actions) => {
    expect(runMenu(phase)).toEqual(actions);
  });

  it('clears completed and stale, or failed and cancelled, leaving the rest', () => {
    const runs = ['completed', 'failed', 'planning', 'stale', 'cancelled'].map((phase) => run(phase, phase));
    expect(runsIn(runs, COMPLETED)).toEqual(['completed', 'stale']);
    expect(runsIn(runs, FAILED)).toEqual(['failed', 'cancelled']);
  });

  it.each([
    [1, 'Delete run?'],
    [2, 'Delete 2 runs?'],
  ])('confirming %i reads %s', (count, title) => {
    expect(deleteTitle(count)).toBe(title);
  });
});

const output = (seq: number): CodingStreamFrame => ({ seq, kind: 'output', stream: 'stdout', text: `line ${seq}` });

describe('console buffer', () => {
  it('keeps one frame per sequence number in arrival order', () => {
    const buffer = new ConsoleBuffer();
    expect([2, 1, 2, 3, 1].map((seq) => buffer.push(output(seq)))).toEqual([true, true, false, true, false]);
    expect(
      buffer
        .chunks([])
        .flat()
        .map((f) => f.seq),
    ).toEqual([2, 1, 3]);
  });

  it('hands back full chunks unchanged, so only the last one redraws', () => {
    const buffer = new ConsoleBuffer();
    for (let seq = 1; seq <= 200 + 5; seq++) buffer.push(output(seq));
    const first = buffer.chunks([]);
    buffer.push(output(200 + 6));
    const second = buffer.chunks(first);
    expect(second[0]).toBe(first[0]);
    expect(second[1]).not.toBe(first[1]);
    expect(second[1]).toHaveLength(6);
    expect(buffer.size).toBe(200 + 6);
  });
});
