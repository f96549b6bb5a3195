// Console capture and recent warnings: both come with the first load, so that capture can start
// with the frame whenever the debug tools are available.
export type { DebugLoggerHandle } from './model/debugLogger';
export { initDebugLogger } from './model/debugLogger';
export { useRecentWarnings } from './useRecentWarnings';
