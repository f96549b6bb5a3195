// Console capture: every console line and uncaught error of the interface becomes a log entry,
// kept here and forwarded in batches to the engine's log ring.
import type { DebugClient, LogEntry } from '../../api';
import { errorText, formatArgs } from './formatArgs';

export interface DebugLoggerHandle {
  stop(): void;
  readonly buffer: readonly LogEntry[];
  subscribe(onEntry: (entry: LogEntry) => void): () => void;
}

export interface DebugLoggerOptions {
  batchSize?: number;
  flushMs?: number;
}

const MAX_BUFFER = 2000;
const METHODS = ['log', 'info', 'warn', 'error', 'debug'] as const;
type Method = (typeof METHODS)[number];
const LEVEL: Record<Method, LogEntry['level']> = {
  log: 'info',
  info: 'info',
  warn: 'warn',
  error: 'error',
  debug: 'debug',
};

function errorEventText(event: ErrorEvent): string {
  const parts: string[] = [];
  if (event.message) parts.push(event.message);
  if (event.error instanceof Error) parts.push(errorText(event.error));
  if (event.filename) parts.push(`@ ${event.filename}:${event.lineno}:${event.colno}`);
  return parts.length ? parts.join('\n') : 'global error';
}

function rejectionText(event: PromiseRejectionEvent): string {
  const reason: unknown = event.reason;
  return `Unhandled promise rejection: ${reason instanceof Error ? errorText(reason) : String(reason)}`;
}

export function initDebugLogger(
  debugClient: Pick<DebugClient, 'postLogs'>,
  { batchSize = 50, flushMs = 250 }: DebugLoggerOptions = {},
): DebugLoggerHandle {
  const buffer: LogEntry[] = [];
  const subscribers = new Set<(entry: LogEntry) => void>();
  let pending: LogEntry[] = [];
  let sequence = 0;
  let stopped = false;
  // Set while an entry is recorded, delivered or flushed: console calls made then (a logging
  // subscriber, a transport reporting a failed send) must not be recorded, or capture feeds on itself.
  let busy = false;
  const saved = Object.fromEntries(METHODS.map((m) => [m, console[m]])) as Record<Method, Console[Method]>;

  const guarded = (work: () => void) => {
    const outer = busy;
    busy = true;
    try {
      work();
    } finally {
      busy = outer;
    }
  };

  const flush = () => {
    if (pending.length === 0) return;
    const batch = pending;
    pending = [];
    guarded(() => {
      void debugClient.postLogs(batch).catch(() => {});
    });
  };

  const record = (level: LogEntry['level'], msg: string) => {
    if (stopped || busy) return;
    guarded(() => {
      sequence += 1;
      const entry: LogEntry = {
        id: `fe-${sequence}-${Math.random().toString(36).slice(2, 8)}`,
        ts: Date.now(),
        level,
        src: 'frontend',
        msg,
      };
      buffer.push(entry);
      if (buffer.length > MAX_BUFFER) buffer.splice(0, buffer.length - MAX_BUFFER);
      for (const subscriber of [...subscribers]) {
        try {
          subscriber(entry);
        } catch {
          // A failing subscriber must not stop capture.
        }
      }
      pending.push(entry);
      if (pending.length >= batchSize) flush();
    });
  };

  for (const method of METHODS) {
    const original = saved[method];
    console[method] = (...args: unknown[]) => {
      if (!busy) record(LEVEL[method], formatArgs(args));
      original.apply(console, args);
    };
  }
  const onError = (event: ErrorEvent) => record('error', errorEventText(event));
  const onRejection = (event: PromiseRejectionEvent) => record('error', rejectionText(event));
  window.addEventListener('error', onError);
  window.addEventListener('unhandledrejection', onRejection);
  const timer = setInterval(flush, flushMs);

  return {
    buffer,
    subscribe(onEntry) {
      subscribers.add(onEntry);
      return () => subscribers.delete(onEntry);
    },
    stop() {
      if (stopped) return;
      stopped = true;
      clearInterval(timer);
      flush();
      for (const method of METHODS) console[method] = saved[method];
      window.removeEventListener('error', onError);
      window.removeEventListener('unhandledrejection', onRejection);
      subscribers.clear();
    },
  };
}
