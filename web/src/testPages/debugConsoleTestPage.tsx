// The debug console holding `?entries=N` log entries, fed one more at a time through
// `window.__orviaDebugConsoleAppend`. `?reference` shows a bare virtualised list of the same lines
// instead, so the benchmark can weigh the console's own work against the list's.
import '../styles';
import { useEffect, useRef, useState } from 'react';
import { flushSync } from 'react-dom';
import { createRoot } from 'react-dom/client';
import { useVirtualizer } from '@tanstack/react-virtual';
import type { Client, LogEntry } from '../api';
import { DebugConsole } from '../devtools';
import { applyTheme } from '../styles/themes';

const params = new URLSearchParams(window.location.search);
const held = Number(params.get('entries') ?? 3000);
const LEVELS = ['debug', 'info', 'warn', 'error'] as const;
const SOURCES = ['backend', 'frontend', 'sidecar'] as const;

declare global {
  interface Window {
    /** Delivers one more entry and renders it at once. */
    __orviaDebugConsoleAppend?: () => void;
  }
}

let sequence = 0;
function nextEntry(): LogEntry {
  const n = sequence++;
  return {
    id: `bench-${n}`,
    ts: Date.now(),
    level: LEVELS[n % LEVELS.length],
    src: SOURCES[n % SOURCES.length],
    msg: `request ${n} answered in ${n % 97} ms`,
  };
}
const history = Array.from({ length: held }, nextEntry);

let deliver: (entry: LogEntry) => void = () => {};
window.__orviaDebugConsoleAppend = () => {
  const entry = nextEntry();
  flushSync(() => deliver(entry));
};

const client: Pick<Client, 'streamLogs' | 'createBugReport'> = {
  streamLogs(onEntry, onHistory) {
    deliver = onEntry;
    onHistory?.(history);
    return () => {};
  },
  createBugReport: () => Promise.reject(new Error('no bug reports here')),
};

function ReferenceList() {
  const [lines, setLines] = useState(() => history.map((e) => e.msg));
  const body = useRef<HTMLDivElement>(null);
  useEffect(() => {
    deliver = (entry) => setLines((now) => [...now, entry.msg]);
  }, []);
  const rows = useVirtualizer({ count: lines.length, getScrollElement: () => body.current, estimateSize: () => 22 });
  return (
    <div ref={body} style={{ height: '40vh', overflow: 'auto' }}>
      <div style={{ position: 'relative', height: rows.getTotalSize() }}>
        {rows.getVirtualItems().map((item) => (
          <div
            key={item.index}
            style={{ position: 'absolute', top: 0, height: 22, transform: `translateY(${item.start}px)` }}
          >
            {lines[item.index]}
          </div>
        ))}
      </div>
    </div>
  );
}

applyTheme(undefined);
createRoot(document.getElementById('root')!).render(
  params.has('reference') ? <ReferenceList /> : <DebugConsole client={client} onClose={() => {}} />,
);
