import { describe, expect, it } from 'vitest';
import { guardView, VIEW_REGISTRY, visibleNavGroups, VIEWS, type View, type ViewAccess } from './viewRegistry';

const open: ViewAccess = { flags: {}, debugToolsAvailable: true };

describe('the view guard', () => {
  it.each<[string, View, ViewAccess, View]>([
    ['an allowed view stays', 'flow', open, 'flow'],
    [
      'a view whose flag is false falls back to chat',
      'flow',
      { flags: { 'ui.view.flow': false }, debugToolsAvailable: true },
      'chat',
    ],
    [
      'a flag that is not false keeps the view',
      'flow',
      { flags: { 'ui.view.flow': true, 'ui.view.mind': false }, debugToolsAvailable: true },
      'flow',
    ],
    ['the developer view needs the debug tools', 'dev', { flags: {}, debugToolsAvailable: false }, 'chat'],
    ['the debugger panel does not', 'debug', { flags: {}, debugToolsAvailable: false }, 'debug'],
    ['chat cannot be flagged off', 'chat', { flags: { 'ui.view.chat': false }, debugToolsAvailable: false }, 'chat'],
    [
      'no flags at all means everything on',
      'invoice-desk',
      { flags: null, debugToolsAvailable: false },
      'invoice-desk',
    ],
  ])('%s', (_case, view, access, expected) => {
    expect(guardView(view, access)).toBe(expected);
  });
});

describe('the registry', () => {
  it('has exactly one row for each of the 16 views', () => {
    expect(VIEWS).toHaveLength(16);
    expect([...VIEW_REGISTRY.map((row) => row.id)].sort()).toEqual([...VIEWS].sort());
  });
});

describe('the rail', () => {
  it('lists the 14 rail items in two groups, without chat and coding-run', () => {
    const groups = visibleNavGroups(open);
    expect(groups.map((g) => [g.label, g.items.map((i) => i.id)])).toEqual([
      ['Work', ['skills', 'agents', 'mind', 'projects', 'build', 'dashboards', 'invoice-desk', 'flow']],
      ['System', ['connectors', 'settings', 'dev', 'debug', 'profile', 'legal']],
    ]);
  });

  it('hides flagged-off items and the developer item, and drops a group left empty', () => {
    const work = ['skills', 'agents', 'mind', 'projects', 'build', 'dashboards', 'invoice-desk', 'flow'];
    const flags = Object.fromEntries([...work, 'connectors'].map((id) => [`ui.view.${id}`, false]));
    const groups = visibleNavGroups({ flags, debugToolsAvailable: false });
    expect(groups.map((g) => [g.label, g.items.map((i) => i.id)])).toEqual([
      ['System', ['settings', 'debug', 'profile', 'legal']],
    ]);
  });
});
