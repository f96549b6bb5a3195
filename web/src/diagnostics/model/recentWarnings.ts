import type { LogEntry } from '../../api';

/** The newest `max` warning entries of `entries`, oldest first. */
export function lastWarnings(entries: readonly LogEntry[], max: number): LogEntry[] {
  const warnings = entries.filter((entry) => entry.level === 'warn');
  return max > 0 ? warnings.slice(-max) : [];
}
