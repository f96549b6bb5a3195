import { BaseEdge, EdgeLabelRenderer, getBezierPath, type Edge as CanvasEdgeBase, type EdgeProps } from '@xyflow/react';
import type { FlowEdgeData } from '../model/projection';

export type CanvasEdge = CanvasEdgeBase<FlowEdgeData>;

/** A bezier edge with a "+" at its midpoint that inserts a node on it. */
export function FlowAddButtonEdge({
  id,
  sourceX,
  sourceY,
  sourcePosition,
  targetX,
  targetY,
  targetPosition,
  markerEnd,
  data,
}: EdgeProps<CanvasEdge>) {
  const [path, midX, midY] = getBezierPath({ sourceX, sourceY, sourcePosition, targetX, targetY, targetPosition });
  const invalid = (data?.errors.length ?? 0) > 0;
  return (
    <>
      <BaseEdge id={id} path={path} markerEnd={markerEnd} className={invalid ? 'flow-edge-invalid' : undefined} />
      <EdgeLabelRenderer>
        <button
          type="button"
          className="flow-edge-add nodrag nopan"
          style={{ transform: `translate(-50%, -50%) translate(${midX}px, ${midY}px)` }}
          aria-label="Insert node between"
          data-edge={id}
          onClick={(event) => {
            event.stopPropagation();
            data?.onInsert?.();
          }}
        >
          +
        </button>
      </EdgeLabelRenderer>
    </>
  );
}
