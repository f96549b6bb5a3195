import { useEffect, useState } from 'react';
import type { DebugClient, LogEntry } from '../api';
import { lastWarnings } from './model/recentWarnings';

/** The last warning entries of the engine's log stream, oldest first. */
export function useRecentWarnings(client: Pick<DebugClient, 'streamLogs'>, max = 6): LogEntry[] {
  const [warnings, setWarnings] = useState<LogEntry[]>([]);
  useEffect(
    () =>
      client.streamLogs(
        (entry) => {
          if (entry.level === 'warn') setWarnings((list) => lastWarnings([...list, entry], max));
        },
        // Also after each reconnection: the history replaces what was kept.
        (history) => setWarnings(lastWarnings(history, max)),
      ),
    [client, max],
  );
  return warnings;
}
