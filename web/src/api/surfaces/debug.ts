// The engine's log ring as the first screen uses it: forwarding of this interface's records and
// the live stream. Reading the history and the SAP login log are in debugLater.ts.
import { requestVoid, type RequestContext } from '../core/request';
import { openLogStream } from '../streams/logStream';
import type { LogEntry } from '../types/logs';
import type { DebugLaterClient } from './debugLater';

/** What the first screen asks of the log ring. */
interface DebugFirstClient {
  /** Never fails: the interface keeps its own buffer of records. */
  postLogs(entries: LogEntry[]): Promise<void>;
  /** Replayed history goes to `onHistory` (again after each reconnection), live records to `onEntry`. */
  streamLogs(onEntry: (entry: LogEntry) => void, onHistory?: (entries: LogEntry[]) => void): () => void;
}

export interface DebugClient extends DebugFirstClient, DebugLaterClient {}

export function createDebugClient(ctx: RequestContext): DebugFirstClient {
  return {
    postLogs: async (entries) => {
      if (entries.length === 0) return;
      try {
        await requestVoid(ctx, { method: 'POST', path: '/api/logs', json: { entries }, label: 'logs', rule: 'status' });
      } catch {
        // Forwarding is best effort: a lost batch must not raise new log records.
      }
    },
    streamLogs: (onEntry, onHistory) => openLogStream(ctx, onEntry, onHistory),
  };
}
