import { useCallback, useEffect, useState } from 'react';
import type { Client, LogEntry } from '../api';
import type { DebugLoggerHandle } from '../diagnostics';
import { ConsoleEntries } from './model/consoleEntries';

export interface ConsoleEntriesState {
  entries: readonly LogEntry[];
  counts: { errors: number; warnings: number };
  /** Changes whenever the entries do; they are kept in place. */
  version: number;
  clear: () => void;
}

/**
 * The engine's log stream (history and live) and the interface's own capture, merged by id.
 * Both subscriptions end with the console.
 */
export function useConsoleEntries(
  client: Pick<Client, 'streamLogs'>,
  logger: DebugLoggerHandle | undefined,
): ConsoleEntriesState {
  const [held] = useState(() => new ConsoleEntries());
  const [version, setVersion] = useState(0);

  useEffect(() => {
    const take = (batch: Iterable<LogEntry>) => {
      if (held.add(batch)) setVersion((v) => v + 1);
    };
    const endStream = client.streamLogs(
      (entry) => take([entry]),
      (history) => take(history),
    );
    let endLogger = () => {};
    if (logger) {
      take(logger.buffer);
      endLogger = logger.subscribe((entry) => take([entry]));
    }
    return () => {
      endStream();
      endLogger();
    };
  }, [client, logger, held]);

  const clear = useCallback(() => {
    held.clear();
    setVersion((v) => v + 1);
  }, [held]);

  return { entries: held.entries, counts: held.counts, version, clear };
}
