// Stand-ins for the hooks and helpers of areas that are not built yet. Each keeps the
// signature the frame relies on; replace them one by one as their areas land.
import type { Client, DebugClient, LogEntry } from '../api';

export interface DebugLoggerHandle {
  stop(): void;
  readonly buffer: readonly LogEntry[];
  subscribe(onEntry: (entry: LogEntry) => void): () => void;
}

/** Console capture; until it lands nothing is captured. */
export function initDebugLogger(_client: DebugClient): DebugLoggerHandle {
  return { stop: () => {}, buffer: [], subscribe: () => () => {} };
}

/** The recent warning entries of the engine's log stream; until it lands, none. */
export function useRecentWarnings(_client: Client, _max = 6): LogEntry[] {
  return [];
}
