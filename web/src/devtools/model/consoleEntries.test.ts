import { describe, expect, it } from 'vitest';
import type { LogEntry } from '../../api';
import { ConsoleEntries, clockTime, consoleRows, copyText, type ConsoleFilters } from './consoleEntries';

// Six entries: three equal warnings split by an engine line, one collapsed run, one error.
const T = new Date(2026, 0, 2, 9, 5, 7, 42).getTime();
const FIXTURE: LogEntry[] = [
  { id: 'fe-1-a', ts: T, level: 'warn', src: 'frontend', msg: 'Slow render' },
  { id: 'be-1', ts: T + 1, level: 'info', src: 'backend', msg: 'GET /api/state' },
  { id: 'fe-2-b', ts: T + 2, level: 'warn', src: 'frontend', msg: 'Slow render' },
  { id: 'fe-3-c', ts: T + 3, level: 'warn', src: 'frontend', msg: 'Slow render' },
  { id: 'sc-1', ts: T + 4, level: 'warn', src: 'sidecar', msg: 'retrying RFC', count: 4 },
  { id: 'be-2', ts: T + 5, level: 'error', src: 'backend', msg: 'ABAP dump' },
];

const ALL: ConsoleFilters = { level: 'all', source: 'all', text: '' };

function held(...batches: LogEntry[][]): ConsoleEntries {
  const entries = new ConsoleEntries();
  for (const batch of batches) entries.add(batch);
  return entries;
}

describe('ConsoleEntries', () => {
  it('keeps an entry delivered by history, live stream and logger once, in time order', () => {
    const shuffled = [FIXTURE[3], FIXTURE[0], FIXTURE[5], FIXTURE[1]];
    const entries = held(shuffled, FIXTURE, [FIXTURE[2]]);
    expect(entries.entries.map((e) => e.id)).toEqual(FIXTURE.map((e) => e.id));
    expect(entries.add([FIXTURE[4]])).toBe(false);
  });

  it('counts errors and warnings over every held entry, a run by its length', () => {
    expect(held(FIXTURE).counts).toEqual({ errors: 1, warnings: 7 });
  });

  it('clear empties the counts too, and later entries arrive again', () => {
    const entries = held(FIXTURE);
    entries.clear();
    expect(entries.counts).toEqual({ errors: 0, warnings: 0 });
    expect(entries.add([FIXTURE[5]])).toBe(true);
    expect(entries.entries).toHaveLength(1);
  });
});

describe('consoleRows', () => {
  const rows = (filters: Partial<ConsoleFilters>) =>
    consoleRows(FIXTURE, { ...ALL, ...filters }).map((r) => `${r.src}:${r.msg}×${r.count}`);

  it.each([
    [
      {},
      [
        'frontend:Slow render×1',
        'backend:GET /api/state×1',
        'frontend:Slow render×2',
        'sidecar:retrying RFC×4',
        'backend:ABAP dump×1',
      ],
    ],
    [{ source: 'frontend' }, ['frontend:Slow render×3']],
    [{ level: 'warn' }, ['frontend:Slow render×3', 'sidecar:retrying RFC×4']],
    [{ text: 'SLOW' }, ['frontend:Slow render×3']],
    [{ level: 'error', source: 'sidecar' }, []],
  ] as [Partial<ConsoleFilters>, string[]][])('%o collapses neighbours after filtering', (filters, expected) => {
    expect(rows(filters)).toEqual(expected);
  });
});

describe('copyText', () => {
  it('writes one line per shown row with the run length', () => {
    const shown = consoleRows(FIXTURE, { ...ALL, level: 'warn' });
    expect(copyText(shown)).toBe(
      '09:05:07.042 [warn] (frontend) Slow render ×3\n09:05:07.046 [warn] (sidecar) retrying RFC ×4',
    );
  });

  it('pads the clock to two digits and the milliseconds to three', () => {
    expect(clockTime(new Date(2026, 0, 2, 0, 0, 3, 7).getTime())).toBe('00:00:03.007');
  });
});
