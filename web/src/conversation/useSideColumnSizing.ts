// The side column's width: each kind keeps its own dragged width, never wider than the view
// leaves room for beside the chat.
import { useLayoutEffect, useState, type CSSProperties, type RefObject } from 'react';
import { sideColumnMax, useColumnResize, type ColumnResize } from '../markdown';

export type SideKind = 'preview' | 'build';

export interface SideColumnSizing {
  previewResize: ColumnResize;
  specResize: ColumnResize;
  /** The open column's width, for the view's root. */
  style: CSSProperties | undefined;
}

/** The view's width, measured continuously; the window's until the first measurement. */
function useMeasuredWidth(ref: RefObject<HTMLElement | null>): number {
  const [width, setWidth] = useState(() => window.innerWidth);
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element || typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(([entry]) => setWidth(entry.contentRect.width));
    observer.observe(element);
    return () => observer.disconnect();
  }, [ref]);
  return width;
}

/** `rootRef` is the view's root; `side` the column open beside the chat, if any. */
export function useSideColumnSizing(
  rootRef: RefObject<HTMLElement | null>,
  side: SideKind | undefined,
): SideColumnSizing {
  const columnMax = sideColumnMax(useMeasuredWidth(rootRef));
  const previewResize = useColumnResize({
    storageKey: 'orvia.previewWidth',
    initial: 560,
    min: 360,
    max: columnMax,
    label: 'Resize preview',
  });
  const specResize = useColumnResize({
    storageKey: 'orvia.specWidth',
    initial: 460,
    min: 360,
    max: columnMax,
    label: 'Resize specification',
  });
  const style =
    side === 'preview'
      ? ({ '--preview-width': `${previewResize.width}px` } as CSSProperties)
      : side === 'build'
        ? ({ '--spec-width': `${specResize.width}px` } as CSSProperties)
        : undefined;
  return { previewResize, specResize, style };
}
