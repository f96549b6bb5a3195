// Wire records of the engine's log ring and of the SAP login log.

import type * as v from 'valibot';
import type { logEntrySchema } from '../streams/eventSchemas';

export type LogEntry = v.InferOutput<typeof logEntrySchema>;
export type LogLevel = LogEntry['level'];
/** "backend" is the engine, "frontend" this interface, "sidecar" the error output of the engine's child processes. */
export type LogSource = LogEntry['src'];

export interface LogsHistory {
  entries: LogEntry[];
  count: number;
  /** Size of the engine's ring. */
  capacity: number;
  dropped: number;
  level?: string;
  src?: string;
}

export interface GetLogsOptions {
  level?: LogLevel;
  src?: LogSource;
  /** Milliseconds since the epoch. */
  since?: number;
  limit?: number;
}

/** The active system, with presence flags instead of values. */
export interface LoginDiagnosticsSystem {
  id?: string;
  auth?: string;
  client?: string;
  hasUrl: boolean;
  hasUser: boolean;
  credFlags?: string;
}

/** Support context with secrets removed. */
export interface LoginDiagnostics {
  generatedAt: string;
  goos: string;
  goarch: string;
  cgo: string;
  bridgeUp: boolean;
  activeSystem: LoginDiagnosticsSystem;
  /** The recent request log: shows whether a connect reached the engine at all. */
  logTail: string[];
}

export interface LoginLogSummary {
  /** Where the SAP login log lies on disk. */
  path: string;
  sizeBytes: number;
  /** The last 16 KiB or so, with secrets removed. */
  tail: string;
  diagnostics?: LoginDiagnostics;
}
