// The one list of user commands. The keyboard shortcuts and the palette read it, so a command is
// declared once with its label, keys and availability.
import type { View } from '../flags';

/** The frame's dialogs that commands open or toggle. */
export type DialogId = 'command-palette' | 'bug-report' | 'feedback' | 'sap-login' | 'debug-console' | 'nav-menu';

/** What a command may reach in the frame; the frame builds it on every render. */
export interface CommandContext {
  flagOn(key: string): boolean;
  showView(view: View): void;
  /** Settings, on the section it showed last. */
  showSettings(): void;
  openDialog(id: DialogId): void;
  toggleDialog(id: DialogId): void;
}

export interface CommandRow {
  id: string;
  label: string;
  hint?: string;
  /** Extra search words for the palette, not shown. */
  keywords?: string;
  /** Listed in the palette. */
  inPalette?: boolean;
  /** The view a jump command shows; the palette's recent rows are copies of these. */
  view?: View;
  /**
   * Shortcuts such as "Mod+K": modifiers joined by "+" and then the key. "Mod" is Ctrl or Cmd;
   * a modifier not named is not checked. The key is compared without case.
   */
  keys: readonly string[];
  available(ctx: CommandContext): boolean;
  run(ctx: CommandContext): void;
}

function jump(view: View, label: string, keywords?: string): CommandRow {
  return {
    id: `go-${view}`,
    label,
    keywords,
    view,
    inPalette: true,
    keys: [],
    available: (ctx) => ctx.flagOn(`ui.view.${view}`),
    run: (ctx) => ctx.showView(view),
  };
}

export const COMMANDS: readonly CommandRow[] = [
  {
    id: 'command-palette',
    label: 'Command palette',
    keys: ['Mod+K'],
    available: () => true,
    run: (ctx) => ctx.toggleDialog('command-palette'),
  },
  jump('chat', 'Go to Chat', 'messages conversation'),
  jump('skills', 'Go to Skills', 'catalog'),
  jump('agents', 'Go to Agents'),
  jump('mind', 'Go to Mind', 'mind graph knowledge kb twin docs'),
  jump('projects', 'Go to Projects', 'briefs'),
  jump('dashboards', 'Go to Dashboards'),
  jump('flow', 'Go to Flow'),
  jump('connectors', 'Go to Connectors', 'mcp'),
  jump('coding-run', 'Go to Coding Run'),
  { ...jump('settings', 'Open Settings'), hint: 'config', run: (ctx) => ctx.showSettings() },
  jump('legal', 'Go to Legal', 'terms disclaimer privacy licenses policy'),
  {
    id: 'report-problem',
    label: 'Report a problem',
    inPalette: true,
    keys: [],
    available: (ctx) => ctx.flagOn('ui.feedback.reportProblem'),
    run: (ctx) => ctx.openDialog('bug-report'),
  },
  {
    id: 'send-feedback',
    label: 'Send feedback',
    keywords: 'feature request suggest',
    inPalette: true,
    keys: [],
    available: (ctx) => ctx.flagOn('ui.feedback.sendFeedback'),
    run: (ctx) => ctx.openDialog('feedback'),
  },
  // Reached only from their own buttons.
  {
    id: 'connect-sap',
    label: 'Connect SAP',
    keys: [],
    available: () => true,
    run: (ctx) => ctx.openDialog('sap-login'),
  },
  {
    id: 'debug-console',
    label: 'Debug console',
    keys: [],
    available: () => true,
    run: (ctx) => ctx.toggleDialog('debug-console'),
  },
  {
    id: 'navigation-menu',
    label: 'Navigation menu',
    keys: [],
    available: () => true,
    run: (ctx) => ctx.toggleDialog('nav-menu'),
  },
];

/**
 * Runs the command `id` whether or not it is available: an entry point of its own (the status
 * popover's links, the top bar's buttons) works while the palette hides the command.
 */
export function runCommand(id: string, ctx: CommandContext): void {
  const command = COMMANDS.find((row) => row.id === id);
  if (!command) throw new Error(`Unknown command ${id}`);
  command.run(ctx);
}

export type KeyPress = Pick<KeyboardEvent, 'key' | 'ctrlKey' | 'metaKey' | 'shiftKey' | 'altKey'>;

/** Whether a key press gives the shortcut `keys` (see `CommandRow.keys`). */
export function matchesShortcut(event: KeyPress, keys: string): boolean {
  const parts = keys.split('+');
  const key = parts.pop() ?? '';
  if (event.key.toLowerCase() !== key.toLowerCase()) return false;
  return parts.every((modifier) => {
    switch (modifier) {
      case 'Mod':
        return event.ctrlKey || event.metaKey;
      case 'Ctrl':
        return event.ctrlKey;
      case 'Shift':
        return event.shiftKey;
      case 'Alt':
        return event.altKey;
      default:
        return false;
    }
  });
}

/** The first available command one of whose shortcuts the key press gives. */
export function commandForKeyPress(
  commands: readonly CommandRow[],
  event: KeyPress,
  ctx: CommandContext,
): CommandRow | undefined {
  return commands.find(
    (command) => command.keys.some((keys) => matchesShortcut(event, keys)) && command.available(ctx),
  );
}
