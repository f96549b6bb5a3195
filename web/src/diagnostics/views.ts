// Console capture, loaded once the debug tools are available.
export { initDebugLogger } from './model/debugLogger';
export { formatArgs } from './model/formatArgs';
