import { describe, expect, it } from 'vitest';
import { clampActive, filterCommands, type Command } from './paletteModel';
import { pushRecentView } from './recentViews';

const command = (label: string, keywords?: string, hint?: string): Command => ({
  id: label,
  label,
  keywords,
  hint,
  run: () => {},
});
const COMMANDS = [
  command('Go to Chat', 'messages conversation'),
  command('Go to Mind', 'mind graph knowledge kb twin docs'),
  command('Open Settings', undefined, 'config'),
  command('Send feedback', 'feature request suggest'),
];

describe('filterCommands', () => {
  it.each<[string, string[]]>([
    ['', ['Go to Chat', 'Go to Mind', 'Open Settings', 'Send feedback']],
    ['   ', ['Go to Chat', 'Go to Mind', 'Open Settings', 'Send feedback']],
    ['kb', ['Go to Mind']],
    ['kbg', []],
    ['CONFIG', ['Open Settings']],
    ['setti', ['Open Settings']],
    ['  Mind ', ['Go to Mind']],
    // A blank in the query must meet a blank in the text.
    ['ck', ['Send feedback']],
    ['c k', []],
  ])('%j → %j', (query, labels) => {
    expect(filterCommands(COMMANDS, query).map((c) => c.label)).toEqual(labels);
  });
});

describe('clampActive', () => {
  it.each<[number, number, number, number]>([
    [0, 3, -1, 0],
    [2, 3, 1, 2],
    [1, 3, 1, 2],
    [4, 2, 0, 1],
    [3, 0, 0, 0],
  ])('row %i of %i moved %i → %i', (active, count, step, expected) => {
    expect(clampActive(active, count, step)).toBe(expected);
  });
});

describe('pushRecentView', () => {
  it('keeps the newest four, most recent first, without repeats', () => {
    let recent: readonly string[] = ['chat'];
    for (const view of ['skills', 'mind', 'flow', 'skills', 'legal', 'legal']) recent = pushRecentView(recent, view);
    expect(recent).toEqual(['legal', 'skills', 'flow', 'mind']);
  });
});
