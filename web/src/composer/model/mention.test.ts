import { describe, expect, it } from 'vitest';
import { buildMentionList } from './mentionList';
import { scanMention } from './mentionScan';
import { clampHighlight, isMentionListOpen, mentionKeyAction, wrapHighlight } from './mentionSession';

describe('scanMention', () => {
  it.each([
    ['@', 1, { open: true, query: '', startIndex: 0 }],
    ['@cle', 4, { open: true, query: 'cle', startIndex: 0 }],
    ['ask @ab', 7, { open: true, query: 'ab', startIndex: 4 }],
    ['ask @abap now', 9, { open: true, query: 'abap', startIndex: 4 }],
    ['ask @ab\tc', 10, { open: false, query: '', startIndex: -1 }],
    ['line\n@x', 7, { open: true, query: 'x', startIndex: 5 }],
    ['mail me@host', 12, { open: false, query: '', startIndex: -1 }],
    ['@abc', 0, { open: false, query: '', startIndex: -1 }],
    ['@ab cd', 6, { open: false, query: '', startIndex: -1 }],
    ['@ab ', 4, { open: false, query: '', startIndex: -1 }],
    ['no mention', 10, { open: false, query: '', startIndex: -1 }],
  ])('%j with the caret at %i', (text, caret, expected) => {
    expect(scanMention(text, caret)).toEqual(expected);
  });
});

const skill = (id: string, title: string, extra: { description?: string; domain?: string } = {}) => ({
  id,
  title,
  description: extra.description ?? '',
  icon: '🔍',
  domain: extra.domain ?? 'Development',
});
const agent = (id: string, title: string) => ({ id, title, description: '', icon: '🛠️', category: 'Ops' });

describe('buildMentionList', () => {
  it('ranks exact title, prefix, substring, then description or tag', () => {
    const skills = [
      skill('s-tag', 'Landscape', { domain: 'Review' }),
      skill('s-sub', 'ABAP Review'),
      skill('s-exact', 'review'),
      skill('s-none', 'Pricing'),
      skill('s-desc', 'Checks', { description: 'A code REVIEW helper' }),
    ];
    const agents = [agent('a-prefix', 'Reviewer')];
    const ids = buildMentionList(skills, agents, [], '  Review ').map((i) => i.id);
    expect(ids).toEqual(['s-exact', 'a-prefix', 's-sub', 's-desc', 's-tag']);
  });

  it('puts the exact skill before an agent whose title only begins with the query', () => {
    const ids = buildMentionList([skill('s', 'Clean')], [agent('a', 'Clean Core Architect')], [], 'clean');
    expect(ids.map((i) => i.id)).toEqual(['s', 'a']);
  });

  it('with an empty query keeps 20 rows, skills first, titles in locale order', () => {
    const skills = Array.from({ length: 25 }, (_, i) => skill(`s${i}`, `Skill ${String.fromCharCode(90 - i)}`));
    const list = buildMentionList(skills, [agent('a', 'Alpha')], [], '');
    expect(list).toHaveLength(20);
    expect(list.every((i) => i.kind === 'skill')).toBe(true);
    const titles = list.map((i) => i.title);
    expect(titles).toEqual([...titles].sort((a, b) => a.localeCompare(b)));
    expect(titles[0]).toBe('Skill B');
  });

  it('offers only ready connectors, named by name or id, tagged by type or kind', () => {
    const connectors = [
      { id: 'conn-jira', name: 'Client Jira', kind: 'native' as const, type: 'jira', ready: true },
      { id: 'conn-off', name: 'Offline', kind: 'mcp' as const, ready: false },
      { id: 'conn-a2a', kind: 'a2a' as const, ready: true },
    ];
    expect(buildMentionList([], [], connectors, '')).toEqual([
      { kind: 'connector', id: 'conn-jira', title: 'Client Jira', description: 'native', icon: '', tag: 'jira' },
      { kind: 'connector', id: 'conn-a2a', title: 'conn-a2a', description: 'a2a', icon: '', tag: 'a2a' },
    ]);
    expect(buildMentionList([], [], connectors, 'off')).toEqual([]);
  });
});

describe('mention session rules', () => {
  it('a dismissed "@" stays closed while another one opens', () => {
    expect(isMentionListOpen(scanMention('@ab', 3), 0)).toBe(false);
    expect(isMentionListOpen(scanMention('@ab @c', 6), 0)).toBe(true);
    expect(isMentionListOpen(scanMention('ab', 2), null)).toBe(false);
  });

  it.each([
    [5, 3, 2],
    [-1, 3, 0],
    [2, 0, 0],
  ])('clamps highlight %i into %i rows as %i', (index, count, expected) => {
    expect(clampHighlight(index, count)).toBe(expected);
  });

  it('wraps at both ends', () => {
    expect(wrapHighlight(2, 1, 3)).toBe(0);
    expect(wrapHighlight(0, -1, 3)).toBe(2);
    expect(wrapHighlight(0, 1, 0)).toBe(0);
  });

  it.each([
    ['Enter', 2, { kind: 'select' }],
    ['Tab', 2, { kind: 'select' }],
    ['Enter', 0, { kind: 'dismiss', consume: false }],
    ['Tab', 0, { kind: 'dismiss', consume: false }],
    ['Escape', 0, { kind: 'dismiss', consume: true }],
    ['ArrowUp', 2, { kind: 'move', step: -1 }],
    ['a', 2, { kind: 'none' }],
  ])('%s with %i rows', (key, rows, expected) => {
    expect(mentionKeyAction(key, rows)).toEqual(expected);
  });
});
