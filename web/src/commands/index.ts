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
export { useRecentViews } from './useRecentViews';
