import { memo, useCallback, useLayoutEffect, useState } from 'react';
import type { Client, CodingStreamFrame } from '../api';
import type { ConsoleChunks } from './model/consoleBuffer';
import { shouldStick } from './model/drawer';
import { consoleRow } from './model/log';
import { DrawnList } from '../ui';
import { useStickToBottom } from '../ui/views';
import { useRunConsole } from './useRunConsole';

export interface RunConsoleProps {
  client: Pick<Client, 'streamCodingRun'>;
  runId: string;
}

/** The selected run's live console; the drawer mounts it per run, so two runs' rows never mix. */
export function RunConsole({ client, runId }: RunConsoleProps) {
  const chunks = useRunConsole(client, runId);
  return <ConsoleLog chunks={chunks} empty="Listening for run activity…" />;
}

/** About how high a full chunk of rows is, in pixels. */
const CHUNK_HEIGHT = 4000;

export function ConsoleLog({ chunks, empty }: { chunks: ConsoleChunks; empty: string }) {
  const [away, setAway] = useState(false);
  // Pinned while shouldStick held at the user's last scroll.
  const log = useStickToBottom(
    useCallback((el: HTMLElement) => shouldStick(el.scrollTop, el.scrollHeight, el.clientHeight), []),
    useCallback((pinned: boolean) => setAway(!pinned), []),
  );
  const { follow } = log;
  useLayoutEffect(() => follow(), [chunks, follow]);

  return (
    <div className="run-console-frame">
      <div ref={log.scrollRef} className="run-console" role="log" aria-live="polite" onScroll={log.onScroll}>
        <div ref={log.contentRef}>
          {chunks.length === 0 ? <p className="run-console-muted">{empty}</p> : null}
          <DrawnList as="div" list="console" rows={chunks} rowSize={CHUNK_HEIGHT} fromEnd>
            {(chunk, index) => (
              <ConsoleChunk key={index} frames={chunk} newest={index >= chunks.length - NEWEST_LAID_OUT} />
            )}
          </DrawnList>
        </div>
      </div>
      {away ? (
        <button type="button" className="btn btn-secondary run-console-jump" onClick={log.pin}>
          ↓ Jump to latest
        </button>
      ) : null}
    </div>
  );
}

/**
 * How many of the newest chunks are always laid out, so the bottom a pinned console scrolls to is
 * their real one. They are marked by their own chunk, never by their place among the list's
 * children: a selector on that place would restyle every chunk each time earlier ones are drawn.
 */
const NEWEST_LAID_OUT = 2;

/** A full chunk keeps its identity, so it is never drawn again; it holds at most a chunk's rows. */
const ConsoleChunk = memo(function ConsoleChunk({
  frames,
  newest,
}: {
  frames: readonly CodingStreamFrame[];
  newest: boolean;
}) {
  return (
    <div className={newest ? 'run-console-chunk run-console-chunk-newest' : 'run-console-chunk'}>
      {/* eslint-disable-next-line orvia-engine/drawn-rows -- a chunk's rows: at most a chunk, and the chunks are a drawn list */}
      {frames.map((frame) => (
        <ConsoleLine key={frame.seq} frame={frame} />
      ))}
    </div>
  );
});

function ConsoleLine({ frame }: { frame: CodingStreamFrame }) {
  if (frame.kind === 'output') {
    const stream = frame.stream ?? 'stdout';
    return (
      <div className="run-console-output" data-stream={stream}>
        [{stream}] {frame.text}
      </div>
    );
  }
  if (!frame.event) return null;
  const row = consoleRow(frame.event);
  return (
    <div className="run-console-row" data-severity={row.severity}>
      <span className="run-console-time">{row.time}</span> <span aria-hidden="true">{row.icon}</span>{' '}
      <span className="run-console-tag">{row.tag}</span> {row.text}
    </div>
  );
}
