export {
  COMMANDS,
  commandForKeyPress,
  matchesShortcut,
  type Command,
  type CommandContext,
  type KeyPress,
} from './registry';
export { useCommandShortcuts } from './useCommandShortcuts';
