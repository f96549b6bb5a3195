export { runCommand, type CommandContext, type DialogId } from './registry';
export { useCommandShortcuts } from './useCommandShortcuts';
export { useRecentViews } from './useRecentViews';
