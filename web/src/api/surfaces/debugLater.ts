// The engine's log history and the SAP login log, which only views loaded on first use read. They
// come with the later surfaces' chunk (laterSurfaces.ts).
import { requestJSON, type RequestContext } from '../core/request';
import {
  LoginLogSummarySchema,
  LogsHistorySchema,
  type GetLogsOptions,
  type LoginLogSummary,
  type LogsHistory,
} from '../types/logs';

export interface DebugLaterClient {
  getLogs(options?: GetLogsOptions): Promise<LogsHistory>;
  getLoginLog(): Promise<LoginLogSummary>;
}

export function createDebugLaterClient(ctx: RequestContext): DebugLaterClient {
  return {
    getLogs: ({ level, src, since, limit } = {}) =>
      requestJSON(
        ctx,
        { path: '/api/logs', query: { level, src, since, limit }, formQuery: true, label: 'logs', rule: 'status' },
        LogsHistorySchema,
      ),
    getLoginLog: () =>
      requestJSON(ctx, { path: '/api/systems/login-log', label: 'login-log', rule: 'status' }, LoginLogSummarySchema),
  };
}
