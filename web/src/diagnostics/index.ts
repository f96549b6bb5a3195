// Console capture and recent warnings: the frame keeps the warnings from the start; console
// capture, which runs only while the debug tools are available, is in views.ts.
export type { DebugLoggerHandle, DebugLoggerOptions } from './model/debugLogger';
export { useRecentWarnings } from './useRecentWarnings';
