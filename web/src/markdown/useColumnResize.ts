import { useEffect, useRef, useState, type KeyboardEvent, type PointerEvent } from 'react';
import {
  clampWidth,
  COLUMN_SHIFT_STEP,
  COLUMN_STEP,
  PREVIEW_INITIAL_WIDTH,
  PREVIEW_MAX_WIDTH,
  PREVIEW_MIN_WIDTH,
  widthFromStored,
} from './model/columnWidth';

export interface ColumnResizeOptions {
  /** Where the width persists; none means no persistence. */
  storageKey?: string;
  initial?: number;
  min?: number;
  max?: number;
  /** The column sits on the right with its handle on its left edge, so moving left widens it. */
  invert?: boolean;
  /** The handle's accessible name. */
  label?: string;
}

export interface ColumnResizeHandleProps {
  role: 'separator';
  'aria-orientation': 'vertical';
  'aria-label': string;
  'aria-valuenow': number;
  'aria-valuemin': number;
  'aria-valuemax': number;
  tabIndex: 0;
  onPointerDown: (event: PointerEvent<HTMLElement>) => void;
  onKeyDown: (event: KeyboardEvent<HTMLElement>) => void;
}

export interface ColumnResize {
  width: number;
  dragging: boolean;
  handleProps: ColumnResizeHandleProps;
}

function readStored(storageKey: string | undefined, initial: number, min: number, max: number): number {
  if (!storageKey) return initial;
  try {
    return widthFromStored(window.localStorage.getItem(storageKey), initial, min, max);
  } catch {
    return initial;
  }
}

export function useColumnResize({
  storageKey,
  initial = PREVIEW_INITIAL_WIDTH,
  min = PREVIEW_MIN_WIDTH,
  max = PREVIEW_MAX_WIDTH,
  invert = true,
  label = 'Resize preview',
}: ColumnResizeOptions = {}): ColumnResize {
  const [width, setWidth] = useState(() => readStored(storageKey, initial, min, max));
  const [dragging, setDragging] = useState(false);
  const gesture = useRef({ x: 0, width: 0 });
  const direction = invert ? -1 : 1;

  useEffect(() => {
    if (!storageKey) return;
    try {
      window.localStorage.setItem(storageKey, String(width));
    } catch {
      // A full or refused storage only costs the width across restarts.
    }
  }, [storageKey, width]);

  useEffect(() => {
    setWidth((current) => clampWidth(current, min, max));
  }, [min, max]);

  useEffect(() => {
    if (!dragging) return;
    const end = () => setDragging(false);
    const move = (event: globalThis.PointerEvent) => {
      // No button held: the release happened outside the window.
      if (event.buttons === 0) return end();
      const moved = event.clientX - gesture.current.x;
      setWidth(clampWidth(gesture.current.width + direction * moved, min, max));
    };
    window.addEventListener('pointermove', move);
    window.addEventListener('pointerup', end);
    window.addEventListener('pointercancel', end);
    return () => {
      window.removeEventListener('pointermove', move);
      window.removeEventListener('pointerup', end);
      window.removeEventListener('pointercancel', end);
    };
  }, [dragging, direction, min, max]);

  const onPointerDown = (event: PointerEvent<HTMLElement>) => {
    if (event.button !== 0) return;
    event.preventDefault();
    // Captured, the moves keep coming to this page also over a report's frame.
    event.currentTarget.setPointerCapture?.(event.pointerId);
    gesture.current = { x: event.clientX, width };
    setDragging(true);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLElement>) => {
    const step = event.shiftKey ? COLUMN_SHIFT_STEP : COLUMN_STEP;
    let next: number;
    switch (event.key) {
      case 'ArrowLeft':
        next = width - direction * step;
        break;
      case 'ArrowRight':
        next = width + direction * step;
        break;
      case 'Home':
        next = invert ? max : min;
        break;
      case 'End':
        next = invert ? min : max;
        break;
      default:
        return;
    }
    event.preventDefault();
    setWidth(clampWidth(next, min, max));
  };

  return {
    width,
    dragging,
    handleProps: {
      role: 'separator',
      'aria-orientation': 'vertical',
      'aria-label': label,
      'aria-valuenow': width,
      'aria-valuemin': min,
      'aria-valuemax': max,
      tabIndex: 0,
      onPointerDown,
      onKeyDown,
    },
  };
}
