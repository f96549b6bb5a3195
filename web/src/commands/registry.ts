// The one list of user commands. The keyboard shortcuts read it now; the palette and the menus
// read it too, so a command is declared once with its label, keys and availability.

/** What a command may reach in the frame; the frame builds it on every render. */
export interface CommandContext {
  toggleCommandPalette(): void;
}

export interface Command {
  id: string;
  label: string;
  /**
   * Shortcuts such as "Mod+K": modifiers joined by "+" and then the key. "Mod" is Ctrl or Cmd;
   * a modifier not named is not checked. The key is compared without case.
   */
  keys: readonly string[];
  available(ctx: CommandContext): boolean;
  run(ctx: CommandContext): void;
}

export const COMMANDS: readonly Command[] = [
  {
    id: 'command-palette',
    label: 'Command palette',
    keys: ['Mod+K'],
    available: () => true,
    run: (ctx) => ctx.toggleCommandPalette(),
  },
];

export type KeyPress = Pick<KeyboardEvent, 'key' | 'ctrlKey' | 'metaKey' | 'shiftKey' | 'altKey'>;

/** Whether a key press gives the shortcut `keys` (see `Command.keys`). */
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
  commands: readonly Command[],
  event: KeyPress,
  ctx: CommandContext,
): Command | undefined {
  return commands.find(
    (command) => command.keys.some((keys) => matchesShortcut(event, keys)) && command.available(ctx),
  );
}
