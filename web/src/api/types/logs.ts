// Wire records of the engine's log ring and of the SAP login log.

import * as v from '../core/schema';
import { logEntrySchema } from '../streams/liveSchemas';

export type LogEntry = v.InferOutput<typeof logEntrySchema>;
export type LogLevel = LogEntry['level'];
/** "backend" is the engine, "frontend" this interface, "sidecar" the error output of the engine's child processes. */
export type LogSource = LogEntry['src'];

export const LogsHistorySchema = v.object({
  /** Empty when the answer lacks it. */
  entries: v.optional(v.array(logEntrySchema), () => []),
  count: v.number(),
  /** Size of the engine's ring. */
  capacity: v.number(),
  dropped: v.number(),
  level: v.optional(v.string()),
  src: v.optional(v.string()),
});
export type LogsHistory = v.InferOutput<typeof LogsHistorySchema>;

export interface GetLogsOptions {
  level?: LogLevel;
  src?: LogSource;
  /** Milliseconds since the epoch. */
  since?: number;
  limit?: number;
}

/** The active system, with presence flags instead of values. */
export const LoginDiagnosticsSystemSchema = v.object({
  id: v.optional(v.string()),
  auth: v.optional(v.string()),
  client: v.optional(v.string()),
  hasUrl: v.boolean(),
  hasUser: v.boolean(),
  credFlags: v.optional(v.string()),
});

/** Support context with secrets removed. */
export const LoginDiagnosticsSchema = v.object({
  generatedAt: v.string(),
  goos: v.string(),
  goarch: v.string(),
  cgo: v.string(),
  bridgeUp: v.boolean(),
  activeSystem: LoginDiagnosticsSystemSchema,
  /** The recent request log: shows whether a connect reached the engine at all. */
  logTail: v.array(v.string()),
});
export type LoginDiagnostics = v.InferOutput<typeof LoginDiagnosticsSchema>;

export const LoginLogSummarySchema = v.object({
  /** Where the SAP login log lies on disk. */
  path: v.string(),
  sizeBytes: v.number(),
  /** The last 16 KiB or so, with secrets removed. */
  tail: v.string(),
  diagnostics: v.optional(LoginDiagnosticsSchema),
});
export type LoginLogSummary = v.InferOutput<typeof LoginLogSummarySchema>;
