// Where focus goes when a list row is deleted: its button is gone, and focus must not fall to the page.
import { useLayoutEffect, useRef, type RefObject } from 'react';

export interface RowFocusAfterRemoval<T extends HTMLElement> {
  /** The list's container, whose rows mark their control to focus with `data-row-focus`; it takes the focus once no row is left. */
  containerRef: RefObject<T | null>;
  /** Call before a row's removal; once its id has left the list, focus moves to the row in its place. */
  removing(id: string): void;
}

export function useRowFocusAfterRemoval<T extends HTMLElement>(ids: readonly string[]): RowFocusAfterRemoval<T> {
  const containerRef = useRef<T>(null);
  const pending = useRef<{ id: string; index: number } | null>(null);
  const current = useRef(ids);
  current.current = ids;

  useLayoutEffect(() => {
    const removed = pending.current;
    if (!removed || ids.includes(removed.id)) return;
    pending.current = null;
    const container = containerRef.current;
    if (!container) return;
    const rows = container.querySelectorAll<HTMLElement>('[data-row-focus]');
    // The next row moved up into the removed one's place; after the last row, the one before it.
    (rows[Math.min(removed.index, rows.length - 1)] ?? container).focus();
  }, [ids]);

  return {
    containerRef,
    removing: (id) => {
      pending.current = { id, index: current.current.indexOf(id) };
    },
  };
}
