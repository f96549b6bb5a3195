import { useLayoutEffect, type RefObject } from 'react';

/**
 * What the notification column keeps clear of. A `bottom` obstacle is a view's own action bar at
 * the foot of the window (the column rises above it where they would overlap); a `right` obstacle
 * is an open drawer on the right (the column steps left of it by the drawer's real width).
 */
export type ClearanceEdge = 'bottom' | 'right';

export interface Obstacle {
  element: HTMLElement;
  edge: ClearanceEdge;
}

const obstacles = new Set<Obstacle>();
const listeners = new Set<() => void>();

function changed(): void {
  for (const listener of listeners) listener();
}

/** Registers an element the column must not cover; returns the undo. */
export function keepNotificationsClear(element: HTMLElement, edge: ClearanceEdge): () => void {
  const entry: Obstacle = { element, edge };
  obstacles.add(entry);
  changed();
  return () => {
    obstacles.delete(entry);
    changed();
  };
}

/** Keeps the column off the referenced element while `active` holds. */
export function useNotificationClearance(ref: RefObject<HTMLElement | null>, edge: ClearanceEdge, active = true): void {
  useLayoutEffect(() => {
    const element = ref.current;
    if (!active || !element) return;
    return keepNotificationsClear(element, edge);
  }, [ref, edge, active]);
}

/** Called on every registration change; returns the undo. */
export function onClearanceChange(listener: () => void): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

export function clearanceObstacles(): readonly Obstacle[] {
  return [...obstacles];
}

export interface ClearanceBox {
  edge: ClearanceEdge;
  left: number;
  top: number;
  right: number;
  width: number;
  height: number;
}

export interface ClearanceOffsets {
  /** Pixels the column moves left, beyond its own margin. */
  right: number;
  /** Pixels the column rises, beyond its own margin. */
  bottom: number;
}

/**
 * Where the column goes, given the obstacles' boxes, the viewport, the column's width and its
 * margin to the window's edges. It steps left of every right-hand drawer, but never off the
 * window (a drawer as wide as the window leaves no room beside it), and then rises above every
 * action bar at the foot of the window (its top in the lower half) that lies under its span.
 */
export function clearanceOffsets(
  boxes: readonly ClearanceBox[],
  viewport: { width: number; height: number },
  column: { width: number; margin: number },
): ClearanceOffsets {
  const shown = boxes.filter((box) => box.width > 0 && box.height > 0);
  const drawerEdge = Math.max(
    0,
    ...shown.filter((box) => box.edge === 'right').map((box) => viewport.width - box.left),
  );
  const room = Math.max(0, viewport.width - column.width - 2 * column.margin);
  const right = Math.min(drawerEdge, room);
  const spanRight = viewport.width - column.margin - right;
  const spanLeft = spanRight - column.width;
  const bottom = Math.max(
    0,
    ...shown
      .filter(
        (box) =>
          box.edge === 'bottom' && box.top >= viewport.height / 2 && box.left < spanRight && box.right > spanLeft,
      )
      .map((box) => viewport.height - box.top),
  );
  return { right: Math.round(right), bottom: Math.round(bottom) };
}
