import { describe, expect, it } from 'vitest';
import { sameValue } from './sameAnswer';

describe('sameValue', () => {
  it.each<[string, unknown, unknown, boolean]>([
    ['equal lists of records', [{ runId: 'a', phase: 'planning' }], [{ runId: 'a', phase: 'planning' }], true],
    ['a field changed', [{ runId: 'a', phase: 'planning' }], [{ runId: 'a', phase: 'implementing' }], false],
    ['a row added', [{ runId: 'a' }], [{ runId: 'a' }, { runId: 'b' }], false],
    ['rows reordered', [{ runId: 'a' }, { runId: 'b' }], [{ runId: 'b' }, { runId: 'a' }], false],
    ['a field more', { runId: 'a' }, { runId: 'a', status: 'active' }, false],
    ['a field set to undefined and a field absent', { runId: 'a', status: undefined }, { runId: 'a' }, false],
    ['equal sets in another order', new Set(['s1', 's2']), new Set(['s2', 's1']), true],
    ['sets of other members', new Set(['s1']), new Set(['s2']), false],
    ['a list and a record', [], {}, false],
    ['a set and a list', new Set(), [], false],
    ['NaN and NaN', Number.NaN, Number.NaN, true],
    ['null and a record', null, {}, false],
    ['dates, not plain records', new Date(0), new Date(0), false],
  ])('%s: %s', (_case, a, b, same) => {
    expect(sameValue(a, b)).toBe(same);
    expect(sameValue(b, a)).toBe(same);
  });
});
