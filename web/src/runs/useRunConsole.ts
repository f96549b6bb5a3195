// One run's console: its merged stream from the start, one row per sequence number, appended at
// most once per animation frame. Mounted afresh per run; an ended stream calls back nothing, so a
// previous run's frames never land here.
import { useEffect, useState } from 'react';
import type { Client } from '../api';
import { ConsoleBuffer, type ConsoleChunks } from './model/consoleBuffer';

export function useRunConsole(client: Pick<Client, 'streamCodingRun'>, runId: string): ConsoleChunks {
  const [chunks, setChunks] = useState<ConsoleChunks>([]);

  useEffect(() => {
    const buffer = new ConsoleBuffer();
    let scheduled = 0;
    const flush = () => {
      scheduled = 0;
      setChunks((shown) => buffer.chunks(shown));
    };
    // Snapshots are ignored: the list poll shows the phase.
    const end = client.streamCodingRun(runId, 0, (frame) => {
      if (frame.kind !== 'event' && frame.kind !== 'output') return;
      if (buffer.push(frame) && scheduled === 0) scheduled = window.requestAnimationFrame(flush);
    });
    return () => {
      if (scheduled !== 0) window.cancelAnimationFrame(scheduled);
      end();
    };
  }, [client, runId]);

  return chunks;
}
