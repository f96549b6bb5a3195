import { useLayoutEffect, useMemo, useRef, useState, type KeyboardEvent } from 'react';
import { useVirtualizer } from '@tanstack/react-virtual';
import type { Client } from '../api';
import type { DebugLoggerHandle } from '../diagnostics';
import { BugReportDialog, useCopiedFlag } from '../support';
import { Icon, useNotificationClearance } from '../ui';
import {
  LEVEL_FILTERS,
  SOURCE_BADGES,
  SOURCE_FILTERS,
  clockTime,
  consoleRows,
  copyText,
  runSuffix,
  type ConsoleFilters,
} from './model/consoleEntries';
import { useConsoleEntries } from './useConsoleEntries';
import './devtools.css';

export interface DebugConsoleProps {
  client: Pick<Client, 'streamLogs' | 'createBugReport'>;
  onClose: () => void;
  logger?: DebugLoggerHandle;
}

const ROW_HEIGHT = 22;

function FilterGroup<T extends string>({
  label,
  options,
  value,
  onChange,
}: {
  label: string;
  options: readonly T[];
  value: T;
  onChange: (value: T) => void;
}) {
  return (
    <div className="console-filter" role="group" aria-label={label}>
      {options.map((option) => (
        <button
          key={option}
          type="button"
          className="console-chip"
          aria-pressed={option === value}
          onClick={() => onChange(option)}
        >
          {option}
        </button>
      ))}
    </div>
  );
}

/** Docked at the foot of the frame, not modal: the user keeps working above it. */
export function DebugConsole({ client, onClose, logger }: DebugConsoleProps) {
  const { entries, counts, version, clear } = useConsoleEntries(client, logger);
  const [filters, setFilters] = useState<ConsoleFilters>({ level: 'all', source: 'all', text: '' });
  const [paused, setPaused] = useState(false);
  const [reportOpen, setReportOpen] = useState(false);
  const [copied, raiseCopied] = useCopiedFlag();
  const body = useRef<HTMLDivElement>(null);
  const panel = useRef<HTMLElement>(null);
  // Toasts rise above the console instead of covering its rows.
  useNotificationClearance(panel, 'bottom');

  // The entries change in place; the version says when.
  // eslint-disable-next-line react-hooks/exhaustive-deps
  const rows = useMemo(() => consoleRows(entries, filters), [entries, filters, version]);
  const rowsVirtual = useVirtualizer({
    count: rows.length,
    getScrollElement: () => body.current,
    estimateSize: () => ROW_HEIGHT,
    overscan: 12,
  });

  useLayoutEffect(() => {
    const element = body.current;
    if (!paused && element) element.scrollTop = element.scrollHeight;
  }, [rows, paused]);

  const copy = async () => {
    try {
      await navigator.clipboard.writeText(copyText(rows));
    } catch {
      return; // Nothing to tell: the rows are still on screen.
    }
    raiseCopied();
  };

  const onKeyDown = (event: KeyboardEvent<HTMLElement>) => {
    // Keys of dialogs opened from here bubble through React too; only the console's own close it.
    if (event.key !== 'Escape' || !event.currentTarget.contains(event.target as Node)) return;
    event.preventDefault();
    onClose();
  };

  return (
    <>
      <section ref={panel} className="debug-console" aria-label="Debug console" onKeyDown={onKeyDown}>
        <div className="console-toolbar">
          <p className="console-counts" role="status" aria-live="polite">
            <span data-level="error">{counts.errors} errors</span> <span data-level="warn">{counts.warnings} warn</span>
          </p>
          <FilterGroup
            label="level filter"
            options={LEVEL_FILTERS}
            value={filters.level}
            onChange={(level) => setFilters((now) => ({ ...now, level }))}
          />
          <FilterGroup
            label="source filter"
            options={SOURCE_FILTERS}
            value={filters.source}
            onChange={(source) => setFilters((now) => ({ ...now, source }))}
          />
          <input
            className="field console-search"
            type="search"
            aria-label="filter logs"
            placeholder="filter logs"
            value={filters.text}
            onChange={(event) => setFilters((now) => ({ ...now, text: event.target.value }))}
          />
          <div className="console-actions">
            <button type="button" className="btn btn-ghost" onClick={() => setPaused(!paused)}>
              {paused ? '▶ resume' : '⏸ pause'}
            </button>
            <button type="button" className="btn btn-ghost" onClick={clear}>
              clear
            </button>
            <button type="button" className="btn btn-ghost" onClick={() => void copy()}>
              {copied ? 'copied' : 'copy'}
            </button>
            <button type="button" className="btn btn-ghost" onClick={() => setReportOpen(true)}>
              download
            </button>
            <button
              type="button"
              className="icon-button"
              aria-label="close console"
              title="close console"
              onClick={onClose}
            >
              <Icon name="close" size={16} />
            </button>
          </div>
        </div>
        <div className="console-grid" role="table" aria-label="log entries" aria-rowcount={rows.length + 1}>
          <div className="console-row console-head" role="row">
            <span role="columnheader">Time</span>
            <span role="columnheader">Source</span>
            <span role="columnheader">Level</span>
            <span role="columnheader">Message</span>
          </div>
          <div className="console-body" ref={body} role="rowgroup">
            {rows.length === 0 ? <p className="console-empty">no entries</p> : null}
            <div className="console-rows" style={{ height: rowsVirtual.getTotalSize() }}>
              {rowsVirtual.getVirtualItems().map((item) => {
                const row = rows[item.index];
                return (
                  <div
                    key={row.key}
                    className="console-row"
                    role="row"
                    aria-rowindex={item.index + 2}
                    data-level={row.level}
                    style={{ transform: `translateY(${item.start}px)` }}
                  >
                    <span role="cell" className="console-time">
                      {clockTime(row.ts)}
                    </span>
                    <span role="cell" className="console-source" title={row.src}>
                      {SOURCE_BADGES[row.src]}
                    </span>
                    <span role="cell" className="console-level">
                      {row.level}
                    </span>
                    <span role="cell" className="console-message">
                      {row.msg}
                      {runSuffix(row.count)}
                    </span>
                  </div>
                );
              })}
            </div>
          </div>
        </div>
      </section>
      <BugReportDialog client={client} open={reportOpen} onClose={() => setReportOpen(false)} />
    </>
  );
}
