// The demo engine's log ring: the newest 1,000 entries, a live subscriber list and
// the filters of the log history.
import type { GetLogsOptions, LogEntry, LogLevel, LogSource } from '../api/types/logs';

export const LOG_RING_CAPACITY = 1000;

/** An entry as fed into the ring; missing parts are filled in. */
export interface LogInput {
  id?: string;
  ts?: number;
  level?: string;
  src?: LogSource;
  msg: string;
  count?: number;
}

const LEVELS: readonly LogLevel[] = ['debug', 'info', 'warn', 'error'];

export function normalizeLevel(level: string | undefined): LogLevel {
  return LEVELS.find((l) => l === level) ?? 'info';
}

export class LogRing {
  private entries: LogEntry[] = [];
  private counter = 0;
  private readonly subscribers = new Set<(entry: LogEntry) => void>();

  get size(): number {
    return this.entries.length;
  }

  push(input: LogInput): LogEntry {
    const entry: LogEntry = {
      id: input.id ?? `be-fake-${++this.counter}`,
      ts: input.ts ?? Date.now(),
      level: normalizeLevel(input.level),
      src: input.src ?? 'backend',
      msg: input.msg,
    };
    if (input.count !== undefined) entry.count = input.count;
    this.entries.push(entry);
    if (this.entries.length > LOG_RING_CAPACITY) this.entries.splice(0, this.entries.length - LOG_RING_CAPACITY);
    for (const subscriber of [...this.subscribers]) {
      try {
        subscriber({ ...entry });
      } catch (err) {
        // One broken log view must not keep the entry from the others, nor fail the push.
        console.error('demo engine: a log subscriber failed', err);
      }
    }
    return entry;
  }

  /** The entries passing the filters, as copies. */
  filter(options: GetLogsOptions = {}): LogEntry[] {
    let result = this.entries.filter(
      (e) =>
        (options.level === undefined || e.level === options.level) &&
        (options.src === undefined || e.src === options.src) &&
        (options.since === undefined || e.ts > options.since),
    );
    const limit = options.limit;
    if (limit !== undefined && limit > 0 && limit < result.length) result = result.slice(result.length - limit);
    return result.map((e) => ({ ...e }));
  }

  subscribe(onEntry: (entry: LogEntry) => void): () => void {
    // A function of its own, so the same callback subscribed twice is removed once per end.
    const subscriber = (entry: LogEntry) => onEntry(entry);
    this.subscribers.add(subscriber);
    return () => {
      this.subscribers.delete(subscriber);
    };
  }
}
