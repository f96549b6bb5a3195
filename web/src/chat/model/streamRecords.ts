// The running and new-activity records of the stream owner. Both change identity only when an
// entry is really added or removed, so setting a mark twice redraws nothing.
import type { ChatEventKind } from '../../api';

export function withEntry<V>(record: Readonly<Record<string, V>>, key: string, value: V): Record<string, V> {
  return record[key] === value ? (record as Record<string, V>) : { ...record, [key]: value };
}

export function withoutEntry<V>(record: Readonly<Record<string, V>>, key: string): Record<string, V> {
  if (!(key in record)) return record as Record<string, V>;
  const next = { ...record };
  delete next[key];
  return next;
}

/** Events that end a turn and so mark a chat the user is not looking at. */
export const ACTIVITY_KINDS: ReadonlySet<ChatEventKind> = new Set<ChatEventKind>([
  'done',
  'error',
  'plan_proposed',
  'invite_proposed',
]);
