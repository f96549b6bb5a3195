import { describe, expect, it, vi } from 'vitest';
import type { View } from '../flags';
import { paletteCommands } from './paletteCommands';
import {
  commandForKeyPress,
  COMMANDS,
  matchesShortcut,
  runCommand,
  type CommandContext,
  type KeyPress,
} from './registry';

const context = (off: string[] = []): CommandContext => ({
  flagOn: (key) => !off.includes(key),
  showView: vi.fn(),
  showSettings: vi.fn(),
  openDialog: vi.fn(),
  toggleDialog: vi.fn(),
});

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
    const ctx = context();
    const command = commandForKeyPress(COMMANDS, press('k', { ctrlKey: true }), ctx);
    expect(command).toBe(COMMANDS[0]);
    command?.run(ctx);
    expect(ctx.toggleDialog).toHaveBeenCalledTimes(1);
    expect(ctx.toggleDialog).toHaveBeenCalledWith('command-palette');
  });
});

describe('paletteCommands', () => {
  it('leads with the recent views except the shown one, and skips views without a jump', () => {
    const recent: View[] = ['profile', 'flow', 'mind', 'skills'];
    const list = paletteCommands(context(), recent);
    expect(list.slice(0, 3).map((c) => [c.id, c.label, c.hint])).toEqual([
      ['recent-go-flow', 'Go to Flow', 'recent'],
      ['recent-go-mind', 'Go to Mind', 'recent'],
      ['recent-go-skills', 'Go to Skills', 'recent'],
    ]);
    expect(list).toHaveLength(16);
  });

  it('hides what a flag turns off, recent copies included', () => {
    const ctx = context(['ui.view.coding-run', 'ui.feedback.sendFeedback']);
    const ids = paletteCommands(ctx, ['chat', 'coding-run']).map((c) => c.id);
    expect(ids).not.toContain('go-coding-run');
    expect(ids).not.toContain('recent-go-coding-run');
    expect(ids).not.toContain('send-feedback');
    expect(ids).toHaveLength(11);
  });

  it('runs through the frame: settings keep their section, the dialogs open', () => {
    const ctx = context();
    const byLabel = new Map(paletteCommands(ctx, ['chat']).map((c) => [c.label, c]));
    byLabel.get('Open Settings')?.run();
    byLabel.get('Report a problem')?.run();
    byLabel.get('Send feedback')?.run();
    byLabel.get('Go to Legal')?.run();
    expect(ctx.showSettings).toHaveBeenCalledTimes(1);
    expect(vi.mocked(ctx.openDialog).mock.calls).toEqual([['bug-report'], ['feedback']]);
    expect(ctx.showView).toHaveBeenCalledWith('legal');
  });
});

describe('runCommand', () => {
  it('runs a command the palette hides, for the entry points of its own', () => {
    const ctx = context(['ui.feedback.sendFeedback', 'ui.feedback.reportProblem']);
    runCommand('send-feedback', ctx);
    runCommand('report-problem', ctx);
    runCommand('connect-sap', ctx);
    expect(vi.mocked(ctx.openDialog).mock.calls).toEqual([['feedback'], ['bug-report'], ['sap-login']]);
  });

  it('refuses an id that is no command', () => {
    expect(() => runCommand('no-such-command', context())).toThrow('Unknown command no-such-command');
  });
});
