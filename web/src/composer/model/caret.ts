/** A caret's position in viewport pixels: the top of its line and its left edge. */
export interface CaretCoords {
  top: number;
  left: number;
}

/** The text field's viewport box and the marker's offset inside the field's mirror. */
export interface CaretMetrics {
  field: { top: number; left: number };
  marker: { top: number; left: number };
}

export function computeCaretCoords(metrics: CaretMetrics | null | undefined): CaretCoords | null {
  if (!metrics) return null;
  return { top: metrics.field.top + metrics.marker.top, left: metrics.field.left + metrics.marker.left };
}
