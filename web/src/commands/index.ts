export {
  COMMANDS,
  commandForKeyPress,
  matchesShortcut,
  type CommandRow,
  type CommandContext,
  type KeyPress,
} from './registry';
export { useCommandShortcuts } from './useCommandShortcuts';
export { type Command } from './model/paletteModel';
export { paletteCommands } from './paletteCommands';
export { useRecentViews } from './useRecentViews';
