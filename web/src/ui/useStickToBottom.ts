// Keeps a scroll box at its bottom while it is pinned. The bottom moves not only when rows are
// appended but also when rows lay out taller after they were drawn (size placeholders of rows out
// of sight, images, fonts, streamed text) and when the box itself gets shorter (a growing
// composer, a smaller window), so a watch on both sizes follows it. Only the user's own scroll
// away from the bottom unpins; a move caused by layout never does.
import { useCallback, useEffect, useRef, type RefCallback, type UIEvent } from 'react';

export interface StickToBottom {
  /** The scroll box, whose size is watched. While pinned it carries `data-pinned="true"`, so scroll
   * anchoring can stay off. */
  scrollRef: RefCallback<HTMLElement>;
  /** The box's content, whose size is watched. */
  contentRef: RefCallback<HTMLElement>;
  onScroll: (event: UIEvent<HTMLElement>) => void;
  /** Scrolls to the bottom when pinned. */
  follow: () => void;
  /** Pins the box and scrolls to the bottom. */
  pin: () => void;
}

/**
 * `nearBottom` decides at each scroll whether the box stays pinned; `onPinnedChange` hears every
 * change of the pin. The box starts pinned.
 */
export function useStickToBottom(
  nearBottom: (box: HTMLElement) => boolean,
  onPinnedChange?: (pinned: boolean) => void,
): StickToBottom {
  const box = useRef<HTMLElement | null>(null);
  const pinned = useRef(true);
  const listener = useRef(onPinnedChange);
  useEffect(() => {
    listener.current = onPinnedChange;
  });

  // Where the box's own move to the bottom left it, and how high its content was: the scroll event
  // of that move may come after the content grew again (rows drawn above), and is no scroll of the user's.
  const ownMove = useRef<{ top: number; height: number } | null>(null);
  const toBottom = useCallback(() => {
    const el = box.current;
    if (!el) return;
    el.scrollTop = el.scrollHeight;
    ownMove.current = { top: el.scrollTop, height: el.scrollHeight };
  }, []);

  const setPinned = useCallback((next: boolean) => {
    if (box.current) box.current.dataset.pinned = String(next);
    if (pinned.current === next) return;
    pinned.current = next;
    listener.current?.(next);
  }, []);

  const follow = useCallback(() => {
    if (pinned.current) toBottom();
  }, [toBottom]);

  const scrollRef = useCallback<RefCallback<HTMLElement>>(
    (el) => {
      box.current = el;
      if (!el) return;
      el.dataset.pinned = String(pinned.current);
      const unwatch = watchSize(el, follow);
      return () => {
        unwatch();
        if (box.current === el) box.current = null;
      };
    },
    [follow],
  );

  const contentRef = useCallback<RefCallback<HTMLElement>>((el) => (el ? watchSize(el, follow) : undefined), [follow]);

  const pin = useCallback(() => {
    setPinned(true);
    toBottom();
  }, [setPinned, toBottom]);

  return {
    scrollRef,
    contentRef,
    onScroll: (event) => {
      const el = event.currentTarget;
      const own = ownMove.current;
      ownMove.current = null;
      if (own && Math.abs(el.scrollTop - own.top) < 1 && el.scrollHeight > own.height) return;
      setPinned(nearBottom(el));
    },
    follow,
    pin,
  };
}

/** Calls `onResize` after each layout that changed the element's size; returns the unwatch. */
export function watchSize(el: HTMLElement, onResize: () => void): () => void {
  if (typeof ResizeObserver === 'undefined') return () => {};
  const observer = new ResizeObserver(onResize);
  observer.observe(el);
  return () => observer.disconnect();
}
