// The engine's log ring (history, forwarding of this interface's records, live stream) and
// the SAP login log.
import { requestJSON, requestVoid, type RequestContext } from '../core/request';
import { openLogStream } from '../streams/logStream';
import {
  LoginLogSummarySchema,
  LogsHistorySchema,
  type GetLogsOptions,
  type LogEntry,
  type LoginLogSummary,
  type LogsHistory,
} from '../types/logs';

export interface DebugClient {
  getLogs(options?: GetLogsOptions): Promise<LogsHistory>;
  /** Never fails: the interface keeps its own buffer of records. */
  postLogs(entries: LogEntry[]): Promise<void>;
  /** Replayed history goes to `onHistory` (again after each reconnection), live records to `onEntry`. */
  streamLogs(onEntry: (entry: LogEntry) => void, onHistory?: (entries: LogEntry[]) => void): () => void;
  getLoginLog(): Promise<LoginLogSummary>;
}

export function createDebugClient(ctx: RequestContext): DebugClient {
  return {
    getLogs: ({ level, src, since, limit } = {}) =>
      requestJSON(
        ctx,
        { path: '/api/logs', query: { level, src, since, limit }, formQuery: true, label: 'logs', rule: 'status' },
        LogsHistorySchema,
      ),
    postLogs: async (entries) => {
      if (entries.length === 0) return;
      try {
        await requestVoid(ctx, { method: 'POST', path: '/api/logs', json: { entries }, label: 'logs', rule: 'status' });
      } catch {
        // Forwarding is best effort: a lost batch must not raise new log records.
      }
    },
    streamLogs: (onEntry, onHistory) => openLogStream(ctx, onEntry, onHistory),
    getLoginLog: () =>
      requestJSON(ctx, { path: '/api/systems/login-log', label: 'login-log', rule: 'status' }, LoginLogSummarySchema),
  };
}
