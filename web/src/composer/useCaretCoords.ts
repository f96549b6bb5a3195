import { useLayoutEffect, useState, type RefObject } from 'react';
import { computeCaretCoords, type CaretCoords, type CaretMetrics } from './model/caret';

// What decides where a character lands in a text field; the mirror copies exactly these.
const MIRRORED = [
  'fontFamily',
  'fontSize',
  'fontWeight',
  'lineHeight',
  'letterSpacing',
  'paddingTop',
  'paddingRight',
  'paddingBottom',
  'paddingLeft',
  'borderTopWidth',
  'borderRightWidth',
  'borderBottomWidth',
  'borderLeftWidth',
  'boxSizing',
  'width',
] as const;

/** Where character `index` of the field sits, measured on an off-screen copy of the field. */
export function measureCaret(field: HTMLTextAreaElement, index: number): CaretMetrics | null {
  const box = field.getBoundingClientRect();
  if (box.width === 0 && box.height === 0) return null;
  const computed = window.getComputedStyle(field);
  const mirror = document.createElement('div');
  const style = mirror.style;
  for (const prop of MIRRORED) style[prop] = computed[prop];
  style.position = 'absolute';
  style.top = '0';
  style.left = '0';
  style.visibility = 'hidden';
  style.height = 'auto';
  style.overflow = 'hidden';
  style.whiteSpace = 'pre-wrap';
  style.overflowWrap = 'break-word';
  // Border widths only take room with a style.
  style.borderStyle = 'solid';
  style.borderColor = 'transparent';
  mirror.textContent = field.value.slice(0, index);
  const marker = document.createElement('span');
  marker.textContent = '\u200b';
  mirror.appendChild(marker);
  document.body.appendChild(mirror);
  const mirrorBox = mirror.getBoundingClientRect();
  const markerBox = marker.getBoundingClientRect();
  mirror.remove();
  return {
    field: { top: box.top, left: box.left },
    // The field may be scrolled; the mirror never is.
    marker: {
      top: markerBox.top - mirrorBox.top - field.scrollTop,
      left: markerBox.left - mirrorBox.left - field.scrollLeft,
    },
  };
}

/** The viewport position of character `index`, or none without an index or a laid-out field. */
export function useCaretCoords(
  fieldRef: RefObject<HTMLTextAreaElement | null>,
  index: number | null,
): CaretCoords | null {
  const [coords, setCoords] = useState<CaretCoords | null>(null);
  useLayoutEffect(() => {
    const field = fieldRef.current;
    setCoords(field && index !== null && index >= 0 ? computeCaretCoords(measureCaret(field, index)) : null);
  }, [fieldRef, index]);
  return coords;
}
