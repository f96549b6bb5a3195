// Console capture and recent warnings: both come with the first load, so that capture can start
// with the frame whenever the debug tools are available.
export type { DebugLoggerHandle, DebugLoggerOptions } from './model/debugLogger';
export { initDebugLogger } from './model/debugLogger';
export { formatArgs } from './model/formatArgs';
export { useRecentWarnings } from './useRecentWarnings';
