import { describe, expect, it } from 'vitest';
import type { Agent, Skill } from '../../api';
import { catalogMatch } from './catalogMatch';
import { AGENT_KIND, SKILL_KIND, catalogLayout, selectedSkillsLine, toggleFacet } from './catalogLayout';

describe('catalogMatch', () => {
  it.each([
    ['', ['x'], true],
    ['   ', [], true],
    [' Clean ', ['ABAP — Clean Core'], true],
    ['CORE', ['clean core'], true],
    ['pricing', ['ABAP', 'Review ZCL_SD_PRICING'], true],
    ['dump', ['ABAP', 'Review'], false],
    ['x', [], false],
  ])('%j in %j → %s', (query, fields, expected) => {
    expect(catalogMatch(query, fields)).toBe(expected);
  });
});

const skill = (id: string, domain: string, starters: string[] = []): Skill => ({
  id,
  domain,
  title: `Title ${id}`,
  icon: '*',
  description: `About ${id}`,
  persona: 'read',
  systemPrompt: '',
  starters,
});

// Four skills over three domains; the catalog lists the domains in its own order.
const SKILLS = [
  skill('a', 'Ops'),
  skill('b', 'Dev', ['Find the dump in job Z1']),
  skill('c', 'Arch'),
  skill('d', 'Dev'),
];
const DOMAINS = ['Arch', 'Dev', 'Ops'];

const ids = (layout: ReturnType<typeof catalogLayout<Skill>>) =>
  layout.kind === 'groups'
    ? layout.groups.map((g) => `${g.facet}:${g.items.map((i) => i.id).join('')}`)
    : layout.kind === 'flat'
      ? layout.items.map((i) => i.id)
      : layout.by;

describe('catalogLayout', () => {
  it.each([
    ['browsing groups in display order', '', [], ['Arch:c', 'Dev:bd', 'Ops:a']],
    ['a filter keeps the display order, not the selection order', '', ['Ops', 'Arch'], ['Arch:c', 'Ops:a']],
    ['searching is one flat grid', 'title', [], ['a', 'b', 'c', 'd']],
    ['a starter word finds its skill', 'DUMP', [], ['b']],
    ['search and filter intersect', 'dump', ['Ops'], 'search'],
    ['only filtering with no hit', '', ['Empty'], 'filter'],
    ['a search with no hit', 'zzz', [], 'search'],
  ])('%s', (_name, query, selected, expected) => {
    expect(ids(catalogLayout(SKILL_KIND, SKILLS, DOMAINS, query, selected))).toEqual(expected);
  });

  it('groups an item whose facet is not listed after the listed ones', () => {
    expect(ids(catalogLayout(SKILL_KIND, [...SKILLS, skill('e', 'New')], DOMAINS, '', []))).toEqual([
      'Arch:c',
      'Dev:bd',
      'Ops:a',
      'New:e',
    ]);
  });

  it('finds an agent by the id of a skill it brings or its persona', () => {
    const agent: Agent = {
      id: 'ag',
      category: 'Ops',
      title: 'Responder',
      icon: '*',
      description: '',
      persona: 'read-write',
      instructions: '',
      skills: ['job-failure-diagnosis'],
      starters: [],
    };
    expect(catalogLayout(AGENT_KIND, [agent], ['Ops'], 'failure-diag', []).kind).toBe('flat');
    expect(catalogLayout(AGENT_KIND, [agent], ['Ops'], 'READ-WRITE', []).kind).toBe('flat');
  });
});

describe('facets and footer', () => {
  it('toggles a facet and returns to all after the last one', () => {
    expect(toggleFacet(['Dev'], 'Ops')).toEqual(['Dev', 'Ops']);
    expect(toggleFacet(['Dev'], 'Dev')).toEqual([]);
  });
  it.each([
    [0, '0 skills selected'],
    [1, '1 skill selected'],
    [3, '3 skills selected'],
  ])('%i → %s', (count, line) => {
    expect(selectedSkillsLine(count)).toBe(line);
  });
});
