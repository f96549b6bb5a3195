// The engine's log stream. DebugClient's `streamLogs` is `openLogStream(ctx, onEntry, onHistory)`.

import type { RequestContext } from '../core/request';
import type { LogEntry } from '../types/logs';

function parseData(event: Event): unknown {
  try {
    return JSON.parse(String((event as MessageEvent).data)) as unknown;
  } catch {
    return undefined;
  }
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
    const entries = parseData(event);
    if (Array.isArray(entries)) onHistory?.(entries as LogEntry[]);
  });
  source.addEventListener('log', (event) => {
    const entry = parseData(event);
    if (entry !== null && typeof entry === 'object') onEntry(entry as LogEntry);
  });
  // Stream errors are left to the client's own reconnection.
  source.onerror = () => {};
  return () => source.close();
}
