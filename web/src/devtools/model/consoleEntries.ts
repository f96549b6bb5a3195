// The debug console's entries: one set keyed by id from both sources, kept in time order, then
// filtered and collapsed into rows.
import type { LogEntry, LogLevel, LogSource } from '../../api';

export type LevelFilter = 'all' | LogLevel;
export type SourceFilter = 'all' | LogSource;

export const LEVEL_FILTERS: readonly LevelFilter[] = ['all', 'debug', 'info', 'warn', 'error'];
export const SOURCE_FILTERS: readonly SourceFilter[] = ['all', 'backend', 'sidecar', 'frontend'];

export const SOURCE_BADGES: Readonly<Record<LogSource, string>> = { backend: 'BE', frontend: 'FE', sidecar: 'SC' };

export interface ConsoleFilters {
  level: LevelFilter;
  source: SourceFilter;
  text: string;
}

export interface ConsoleRow {
  /** The id of the run's first entry. */
  key: string;
  ts: number;
  level: LogLevel;
  src: LogSource;
  msg: string;
  count: number;
}

const runLength = (entry: LogEntry) => entry.count ?? 1;

/**
 * Every entry once, sorted by time. History replays and the logger's echo through the engine
 * bring the same ids again; they are dropped here, so a replay costs no rows.
 */
export class ConsoleEntries {
  private readonly byId = new Map<string, LogEntry>();
  private ordered: LogEntry[] = [];
  private tally = { errors: 0, warnings: 0 };

  /** Whether anything new arrived. */
  add(entries: Iterable<LogEntry>): boolean {
    let added = false;
    for (const entry of entries) {
      if (this.byId.has(entry.id)) continue;
      this.byId.set(entry.id, entry);
      this.insert(entry);
      if (entry.level === 'error') this.tally.errors += runLength(entry);
      if (entry.level === 'warn') this.tally.warnings += runLength(entry);
      added = true;
    }
    return added;
  }

  clear(): void {
    this.byId.clear();
    this.ordered = [];
    this.tally = { errors: 0, warnings: 0 };
  }

  get entries(): readonly LogEntry[] {
    return this.ordered;
  }

  /** Over every held entry, whatever the filters; a collapsed entry counts its run. */
  get counts(): { errors: number; warnings: number } {
    return { ...this.tally };
  }

  private insert(entry: LogEntry): void {
    const list = this.ordered;
    // Entries nearly always arrive in time order; only the late ones pay for a search.
    if (list.length === 0 || list[list.length - 1].ts <= entry.ts) {
      list.push(entry);
      return;
    }
    let low = 0;
    let high = list.length;
    while (low < high) {
      const middle = (low + high) >> 1;
      if (list[middle].ts <= entry.ts) low = middle + 1;
      else high = middle;
    }
    list.splice(low, 0, entry);
  }
}

function matches(entry: LogEntry, { level, source }: ConsoleFilters, needle: string): boolean {
  if (level !== 'all' && entry.level !== level) return false;
  if (source !== 'all' && entry.src !== source) return false;
  return needle === '' || entry.msg.toLowerCase().includes(needle);
}

/** Filters first, so entries that were apart before filtering collapse when they become neighbours. */
export function consoleRows(entries: readonly LogEntry[], filters: ConsoleFilters): ConsoleRow[] {
  const needle = filters.text.toLowerCase();
  const rows: ConsoleRow[] = [];
  for (const entry of entries) {
    if (!matches(entry, filters, needle)) continue;
    const last = rows[rows.length - 1];
    if (last && last.level === entry.level && last.src === entry.src && last.msg === entry.msg) {
      last.count += runLength(entry);
      continue;
    }
    rows.push({
      key: entry.id,
      ts: entry.ts,
      level: entry.level,
      src: entry.src,
      msg: entry.msg,
      count: runLength(entry),
    });
  }
  return rows;
}

const pad = (value: number, width = 2) => String(value).padStart(width, '0');

/** Local time of day, 24-hour clock, with milliseconds: "HH:MM:SS.mmm". */
export function clockTime(ts: number): string {
  const time = new Date(ts);
  return `${pad(time.getHours())}:${pad(time.getMinutes())}:${pad(time.getSeconds())}.${pad(time.getMilliseconds(), 3)}`;
}

export function runSuffix(count: number): string {
  return count > 1 ? ` ×${count}` : '';
}

/** The shown rows as text, one line each. */
export function copyText(rows: readonly ConsoleRow[]): string {
  return rows
    .map((row) => `${clockTime(row.ts)} [${row.level}] (${row.src}) ${row.msg}${runSuffix(row.count)}`)
    .join('\n');
}
