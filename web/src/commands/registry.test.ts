import { describe, expect, it, vi } from 'vitest';
import { commandForKeyPress, COMMANDS, matchesShortcut, type KeyPress } from './registry';

const press = (key: string, mods: Partial<KeyPress> = {}): KeyPress => ({
  key,
  ctrlKey: false,
  metaKey: false,
  shiftKey: false,
  altKey: false,
  ...mods,
});

describe('matchesShortcut', () => {
  it.each<[string, KeyPress, boolean]>([
    ['Mod+K', press('k', { ctrlKey: true }), true],
    ['Mod+K', press('k', { metaKey: true }), true],
    ['Mod+K', press('K', { ctrlKey: true, shiftKey: true }), true],
    ['Mod+K', press('k'), false],
    ['Mod+K', press('j', { ctrlKey: true }), false],
    ['Ctrl+Shift+P', press('P', { ctrlKey: true, shiftKey: true }), true],
    ['Ctrl+Shift+P', press('p', { metaKey: true, shiftKey: true }), false],
    ['Alt+1', press('1', { altKey: true }), true],
    ['Hyper+K', press('k', { ctrlKey: true }), false],
  ])('%s against %j → %s', (keys, event, expected) => {
    expect(matchesShortcut(event, keys)).toBe(expected);
  });
});

describe('the command list', () => {
  it('has unique ids', () => {
    expect(new Set(COMMANDS.map((c) => c.id)).size).toBe(COMMANDS.length);
  });

  it('toggles the palette on Ctrl+K, first of all', () => {
    const ctx = { toggleCommandPalette: vi.fn() };
    const command = commandForKeyPress(COMMANDS, press('k', { ctrlKey: true }), ctx);
    expect(command).toBe(COMMANDS[0]);
    command?.run(ctx);
    expect(ctx.toggleCommandPalette).toHaveBeenCalledTimes(1);
  });
});
