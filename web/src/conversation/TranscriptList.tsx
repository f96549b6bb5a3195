// The transcript's list, drawn from its end: the newest turns with the view, the earlier ones a
// batch per animation frame above them until every turn is there. Opening a chat of hundreds of
// turns then never holds the window for the whole transcript, and find in page reaches every
// turn once the batches are in. What the user sees stays in place while turns are added above it.
import { useCallback, useEffect, useRef, useState, type ReactElement, type RefCallback } from 'react';
import { flushSync } from 'react-dom';

/** Turns drawn with the view: more than a window shows. */
const FIRST_TURNS = 20;
/** Time of a frame spent on earlier turns; each batch is sized to it by what the last one cost. */
const FRAME_BUDGET_MS = 8;
const FIRST_BATCH = 5;
const MAX_BATCH = 40;

export interface TranscriptListProps {
  /** One element per turn, in order, each keyed by its turn. */
  turns: readonly ReactElement[];
  /** Receives the list; the list's parent is the scroll box. */
  contentRef: RefCallback<HTMLElement>;
}

export function TranscriptList({ turns, contentRef }: TranscriptListProps) {
  const [start, setStart] = useState(() => Math.max(0, turns.length - FIRST_TURNS));
  // A shorter list (a compaction) still shows its end at once.
  const from = Math.min(start, Math.max(0, turns.length - FIRST_TURNS));
  const batch = useRef(FIRST_BATCH);
  const list = useRef<HTMLElement | null>(null);
  const listRef = useCallback<RefCallback<HTMLElement>>(
    (el) => {
      list.current = el;
      return contentRef(el);
    },
    [contentRef],
  );

  useEffect(() => {
    if (from === 0) return;
    return afterNextPaint(() => {
      const anchor = list.current?.firstElementChild;
      const box = list.current?.parentElement;
      const before = anchor?.getBoundingClientRect().top ?? 0;
      const started = performance.now();
      const size = batch.current;
      // Drawn and measured within this task, so the turns above never show out of place. Where
      // the browser's own scroll anchoring already kept the view, the shift measured is 0.
      flushSync(() => setStart(Math.max(0, from - size)));
      if (anchor && box) box.scrollTop += anchor.getBoundingClientRect().top - before;
      const perTurn = (performance.now() - started) / size;
      batch.current = Math.max(1, Math.min(MAX_BATCH, Math.floor(FRAME_BUDGET_MS / perTurn)));
    });
  }, [from]);

  return (
    <ul ref={listRef} className="chat-transcript" aria-label="Chat transcript">
      {turns.slice(from)}
    </ul>
  );
}

/** Runs `fn` once the next frame is painted (a task queued from that frame); returns a canceller. */
function afterNextPaint(fn: () => void): () => void {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const frame = requestAnimationFrame(() => {
    timer = setTimeout(fn, 0);
  });
  return () => {
    cancelAnimationFrame(frame);
    clearTimeout(timer);
  };
}
