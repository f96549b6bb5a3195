// A long chat is drawn from its end: the newest turns with the view, the earlier ones a batch per
// animation frame above them until every turn is there. Opening a chat of hundreds of turns then
// never holds the window for the whole transcript, and find in page reaches every turn once the
// batches are in. What the user sees stays in place while turns are added above it.
import { useCallback, useEffect, useRef, useState, type RefCallback } from 'react';
import { flushSync } from 'react-dom';

/** Turns drawn with the view: more than a window shows. */
export const FIRST_TURNS = 20;
/** Turns added above per animation frame. */
export const TURNS_PER_FRAME = 10;

export interface TurnsFromEnd {
  /** The index of the first turn drawn. */
  from: number;
  /** For the transcript's list; hands the element on to `contentRef`. */
  listRef: RefCallback<HTMLElement>;
}

/** `count` is the chat's number of turns; the list's parent is its scroll box. */
export function useTurnsFromEnd(count: number, contentRef: RefCallback<HTMLElement>): TurnsFromEnd {
  const [start, setStart] = useState(() => Math.max(0, count - FIRST_TURNS));
  // A shorter list (a compaction) still shows its end at once.
  const from = Math.min(start, Math.max(0, count - FIRST_TURNS));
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
      // Drawn and measured within this frame, so the turns above never show out of place. Where
      // the browser's own scroll anchoring already kept the view, the shift measured is 0.
      flushSync(() => setStart(Math.max(0, from - TURNS_PER_FRAME)));
      if (anchor && box) box.scrollTop += anchor.getBoundingClientRect().top - before;
    });
  }, [from]);

  return { from, listRef };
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
