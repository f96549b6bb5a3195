// The transcript's list, drawn from its end (`useDrawnRows`): a screenful of the newest turns with
// the view, the earlier ones a screenful every other animation frame above them until every turn
// is there. Opening a chat of hundreds of turns then costs what a screenful costs, each frame after
// it as little, and find in page reaches every turn once the batches are in. Turns out of sight lay
// out as placeholders (the turns' stylesheet), so a batch lays out what it adds.
//
// What the user sees stays in place while turns are added above it: while the transcript follows
// its bottom, the scroll box's watch on its content scrolls to the bottom after the batch's layout;
// otherwise the browser's scroll anchoring keeps the view, and where there is none the turn that was
// at the list's top is put back where it was once the frame has laid the list out, before it paints.
import { useCallback, useRef, type ReactElement, type RefCallback } from 'react';
import { drawnSlice, useDrawnRows } from '../ui';
import { watchSize } from '../ui/views';

/** The least a turn takes (a one-line bubble and the gap below it), so a screenful of turns fills the window. */
const TURN_SIZE = 60;

/** Whether the browser itself keeps the view in place when content is added above it. */
const SCROLL_ANCHORING = globalThis.CSS?.supports?.('overflow-anchor', 'auto') === true;

export interface TranscriptListProps {
  /** One element per turn, in order, each keyed by its turn. */
  turns: readonly ReactElement[];
  /** Receives the list; the list's parent is the scroll box, which follows the list's size. */
  contentRef: RefCallback<HTMLElement>;
}

export function TranscriptList({ turns, contentRef }: TranscriptListProps) {
  const list = useRef<HTMLElement | null>(null);
  const drawn = useDrawnRows('transcript', turns.length, TURN_SIZE, { fromEnd: true, element: list });
  const listRef = useCallback<RefCallback<HTMLElement>>(
    (el) => {
      list.current = el;
      const released = contentRef(el);
      const unkeep = el && !SCROLL_ANCHORING ? keepTopTurn(el) : undefined;
      return () => {
        unkeep?.();
        if (typeof released === 'function') released();
      };
    },
    [contentRef],
  );
  return (
    <ul ref={listRef} className="chat-transcript" aria-label="Chat transcript">
      {drawnSlice(turns, drawn)}
    </ul>
  );
}

/**
 * After each layout that changed the list's size, scrolls its box by as much as the turn that was
 * at its top has moved down (turns drawn above it), unless the box follows its bottom. Reads only
 * laid-out positions, so it costs no layout of its own.
 */
function keepTopTurn(list: HTMLElement): () => void {
  const offset = (turn: Element) => turn.getBoundingClientRect().top - list.getBoundingClientRect().top;
  let top: { turn: Element; offset: number } | null = null;
  return watchSize(list, () => {
    const box = list.parentElement;
    if (top?.turn.isConnected && box && box.dataset.pinned !== 'true') box.scrollTop += offset(top.turn) - top.offset;
    const turn = list.firstElementChild;
    top = turn ? { turn, offset: offset(turn) } : null;
  });
}
