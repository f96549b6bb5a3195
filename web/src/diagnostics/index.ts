export { initDebugLogger, type DebugLoggerHandle, type DebugLoggerOptions } from './model/debugLogger';
export { formatArgs } from './model/formatArgs';
export { useRecentWarnings } from './useRecentWarnings';
