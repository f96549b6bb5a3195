export {
  COMMANDS,
  commandForKeyPress,
  runCommand,
  matchesShortcut,
  type CommandRow,
  type CommandContext,
  type DialogId,
  type KeyPress,
} from './registry';
export { useCommandShortcuts } from './useCommandShortcuts';
export { type Command } from './model/paletteModel';
export { paletteCommands } from './paletteCommands';
export { useRecentViews } from './useRecentViews';
