// Wire records of the engine's log ring and of the SAP login log.

export type LogLevel = 'debug' | 'info' | 'warn' | 'error';

/** "backend" is the engine, "frontend" this interface, "sidecar" the error output of the engine's child processes. */
export type LogSource = 'backend' | 'frontend' | 'sidecar';

export interface LogEntry {
  /** Key against duplicates; records made by this interface begin with "fe-". */
  id: string;
  /** Milliseconds since the epoch. */
  ts: number;
  level: LogLevel;
  src: LogSource;
  msg: string;
  /** Length (2 or more) of a run of identical records folded into one. */
  count?: number;
}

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
