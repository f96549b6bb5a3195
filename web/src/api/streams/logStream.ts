// The engine's log stream. DebugClient's `streamLogs` is `openLogStream(ctx, onEntry, onHistory)`.

import * as v from '../core/schema';
import type { RequestContext } from '../core/request';
import type { LogEntry } from '../types/logs';
import { check, checkedOrDropped, parsedOrDropped } from './checkEvent';
import { logEntrySchema } from './liveSchemas';

const historySchema = v.array(v.unknown());

const NOT_JSON = Symbol('not JSON');

/** The frame's data; NOT_JSON for one that is not JSON or, with a warning, past the client's limits. */
function parseData(event: Event): unknown {
  const parsed = parsedOrDropped(String((event as MessageEvent).data), `log stream: ${event.type} frame`);
  return parsed ? parsed.value : NOT_JSON;
}

/** The history's records that have their shape; the others are dropped with one warning. */
function historyEntries(history: readonly unknown[]): LogEntry[] {
  const entries: LogEntry[] = [];
  let dropped = 0;
  let why = '';
  for (const entry of history) {
    const checked = check(logEntrySchema, entry);
    if (checked.ok) entries.push(checked.value);
    else if (dropped++ === 0) why = checked.why;
  }
  if (dropped > 0) console.warn(`log stream: ${dropped} invalid history records dropped (first: ${why})`);
  return entries;
}

/**
 * Listens to GET /api/logs/stream with the platform's event-source client, which
 * reconnects by itself; the engine replays its history after every reconnection.
 */
export function openLogStream(
  ctx: RequestContext,
  onEntry: (entry: LogEntry) => void,
  onHistory?: (entries: LogEntry[]) => void,
): () => void {
  const source = new ctx.EventSource(`${ctx.base}/api/logs/stream`);
  source.addEventListener('history', (event) => {
    const data = parseData(event);
    if (data === NOT_JSON) return;
    const history = checkedOrDropped(historySchema, data, 'log stream: invalid history');
    // A record of the wrong shape leaves the others of the history standing.
    if (history) onHistory?.(historyEntries(history));
  });
  source.addEventListener('log', (event) => {
    const data = parseData(event);
    if (data === NOT_JSON) return;
    const entry = checkedOrDropped(logEntrySchema, data, 'log stream: invalid record');
    if (entry) onEntry(entry);
  });
  // Stream errors are left to the client's own reconnection.
  source.onerror = () => {};
  return () => source.close();
}
