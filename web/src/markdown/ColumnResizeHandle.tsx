import type { ColumnResize } from './useColumnResize';

/** The drag handle on a side column's edge. */
export function ColumnResizeHandle({ resize }: { resize: ColumnResize }) {
  return <div className="column-resize-handle" data-dragging={resize.dragging || undefined} {...resize.handleProps} />;
}
