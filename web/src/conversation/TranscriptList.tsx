// The transcript's list, drawn from its end: the newest turns with the view, the earlier ones a
// batch per animation frame above them until every turn is there. Opening a chat of hundreds of
// turns then never holds the window for the whole transcript, and find in page reaches every
// turn once the batches are in. What the user sees stays in place while turns are added above it.
//
// Each batch is sized by what drawing its turns cost, without the layout: the turns out of sight
// lay out as placeholders of an estimated height (the turns' stylesheet), so a batch lays out
// what it adds, and a layout counted in would shrink every later batch as the list grows. While
// the transcript follows its bottom, the batch scrolls to it at once (the one layout of the
// batch, which its frame then need not do). Otherwise nothing in the batch asks for a layout:
// the browser's scroll anchoring keeps the view, and where there is none the turn at the top is
// put back where it was once the frame has laid the list out, before it paints.
import { useCallback, useEffect, useRef, useState, type ReactElement, type RefCallback } from 'react';
import { flushSync } from 'react-dom';
import { watchSize } from '../ui/views';

/** Turns drawn with the view: more than a window shows. */
const FIRST_TURNS = 20;
/** Time of a frame spent drawing earlier turns; each batch is sized to it by what the last cost. */
const BATCH_BUDGET_MS = 20;
const MIN_BATCH = 5;
const MAX_BATCH = 60;

/** Whether the browser itself keeps the view in place when content is added above it. */
const SCROLL_ANCHORING = globalThis.CSS?.supports?.('overflow-anchor', 'auto') === true;

export interface TranscriptListProps {
  /** One element per turn, in order, each keyed by its turn. */
  turns: readonly ReactElement[];
  /** Receives the list; the list's parent is the scroll box. */
  contentRef: RefCallback<HTMLElement>;
  /** Scrolls the box to its bottom while it follows the bottom. */
  follow(): void;
}

/** The turn that is to stay in place while a batch goes in above it, and where it stood. */
interface Held {
  turn: Element;
  top: number;
}

export function TranscriptList({ turns, contentRef, follow }: TranscriptListProps) {
  const [start, setStart] = useState(() => Math.max(0, turns.length - FIRST_TURNS));
  // A shorter list (a compaction) still shows its end at once.
  const from = Math.min(start, Math.max(0, turns.length - FIRST_TURNS));
  const batch = useRef(MIN_BATCH);
  const list = useRef<HTMLElement | null>(null);
  const held = useRef<Held | null>(null);
  const listRef = useCallback<RefCallback<HTMLElement>>(
    (el) => {
      list.current = el;
      const released = contentRef(el);
      // Runs after the frame's layout, so reading where the turn is now costs no layout of its own.
      const unwatch = el && !SCROLL_ANCHORING ? watchSize(el, () => putBack(el, held)) : undefined;
      return () => {
        unwatch?.();
        if (typeof released === 'function') released();
      };
    },
    [contentRef],
  );

  useEffect(() => {
    if (from === 0) return;
    return afterNextPaint(() => {
      const el = list.current;
      const box = el?.parentElement;
      const turn = el?.firstElementChild;
      // Read after a paint, from a laid-out list; a turn still held from a batch whose frame has
      // not come yet stays the one to keep in place.
      if (!SCROLL_ANCHORING && !held.current && turn && box && box.dataset.pinned !== 'true') {
        held.current = { turn, top: turn.getBoundingClientRect().top };
      }
      const started = performance.now();
      const size = batch.current;
      flushSync(() => setStart(Math.max(0, from - size)));
      const perTurn = (performance.now() - started) / size;
      batch.current = Math.max(MIN_BATCH, Math.min(MAX_BATCH, Math.floor(BATCH_BUDGET_MS / perTurn)));
      follow();
    });
  }, [from, follow]);

  return (
    <ul ref={listRef} className="chat-transcript" aria-label="Chat transcript">
      {turns.slice(from)}
    </ul>
  );
}

/** Scrolls the list's box by as much as the held turn moved, and lets it go. */
function putBack(list: HTMLElement, held: { current: Held | null }): void {
  const { current } = held;
  const box = list.parentElement;
  if (!current || !box) return;
  held.current = null;
  if (!current.turn.isConnected) return;
  box.scrollTop += current.turn.getBoundingClientRect().top - current.top;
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
