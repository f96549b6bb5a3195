// The tool server's settings: how many tools tov registers, and the caps of SAP-bound reads.
import type { FileSettings, QueryConfig, TOVMode } from '../../api';

export const TOV_MODES: readonly { value: TOVMode; text: string }[] = [
  { value: 'focused', text: 'Focused (recommended) — ~130 granular tools.' },
  { value: 'expert', text: 'Expert — all ~280 tools. Larger context cost; broader blast radius.' },
  {
    value: 'hyperfocused',
    text: 'Hyperfocused — single universal SAP tool. ⚠️ Breaks granular tool calls; every tool the chat advertises would 404.',
  },
];

export function chosenTovMode(settings: FileSettings): TOVMode {
  return settings.tovMode ?? 'focused';
}

export type QueryLimit = keyof Pick<QueryConfig, 'windowRows' | 'maxRows' | 'callgraphDepth'>;

export const QUERY_LIMITS: readonly { field: QueryLimit; label: string; step: number }[] = [
  { field: 'windowRows', label: 'Pagination window (rows per SAP request; 0 = default 10 000)', step: 500 },
  { field: 'maxRows', label: 'Hard row cap per query result (0 = unlimited)', step: 1000 },
  { field: 'callgraphDepth', label: 'Call-graph depth bound (0 = unbounded)', step: 1 },
];

/** A count: a negative or unreadable entry is 0, a fraction its whole part. */
export function queryLimitFrom(text: string): number {
  const value = Math.trunc(Number(text));
  return Number.isFinite(value) && value > 0 ? value : 0;
}

export function withQueryLimit(settings: FileSettings, field: QueryLimit, value: number): FileSettings {
  return { ...settings, query: { ...settings.query, [field]: value } };
}
