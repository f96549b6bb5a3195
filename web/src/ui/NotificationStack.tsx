import { useLayoutEffect, useRef, useState, type CSSProperties, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import {
  clearanceObstacles,
  clearanceOffsets,
  onClearanceChange,
  type ClearanceBox,
  type ClearanceOffsets,
} from './notificationClearance';

/** The column's distance to the window's edges, in rem, as in the stylesheet. */
const EDGE_REM = 1.25;

/**
 * The one bottom-right column for toasts. It keeps clear
 * of what registered through `useNotificationClearance`: it steps left of an open drawer by the
 * drawer's real width and rises above a view's action bar, so it never covers their controls.
 */
export function NotificationStack({ children }: { children: ReactNode }) {
  const columnRef = useRef<HTMLDivElement>(null);
  const [offsets, setOffsets] = useState<ClearanceOffsets>({ right: 0, bottom: 0 });

  useLayoutEffect(() => {
    let frame = 0;
    const measure = () => {
      cancelAnimationFrame(frame);
      frame = 0;
      const column = columnRef.current;
      if (!column) return;
      const margin = EDGE_REM * parseFloat(getComputedStyle(document.documentElement).fontSize);
      const boxes = clearanceObstacles().map(({ element, edge }): ClearanceBox => {
        const rect = element.getBoundingClientRect();
        return { edge, left: rect.left, top: rect.top, right: rect.right, width: rect.width, height: rect.height };
      });
      const next = clearanceOffsets(
        boxes,
        { width: window.innerWidth, height: window.innerHeight },
        { width: column.offsetWidth, margin },
      );
      setOffsets((prev) => (prev.right === next.right && prev.bottom === next.bottom ? prev : next));
    };
    const schedule = () => {
      if (!frame) frame = requestAnimationFrame(measure);
    };
    const observer = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(schedule);
    const follow = () => {
      observer?.disconnect();
      for (const { element } of clearanceObstacles()) observer?.observe(element);
      measure();
    };
    follow();
    const stopFollowing = onClearanceChange(follow);
    window.addEventListener('resize', schedule);
    return () => {
      stopFollowing();
      window.removeEventListener('resize', schedule);
      observer?.disconnect();
      cancelAnimationFrame(frame);
    };
  }, []);

  return createPortal(
    <div
      ref={columnRef}
      className="notification-stack"
      style={
        {
          '--notification-clear-right': `${offsets.right}px`,
          '--notification-clear-bottom': `${offsets.bottom}px`,
        } as CSSProperties
      }
    >
      {children}
    </div>,
    document.body,
  );
}
