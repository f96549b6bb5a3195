import { Handle, Position, type Node as CanvasNodeBase, type NodeProps } from '@xyflow/react';
import type { MouseEvent } from 'react';
import { Icon } from '../../ui';
import { isNodeKind } from '../model/flow';
import { hasSource, hasTarget, kindIcon, kindLabel, nodeSubtitle } from '../model/kinds';
import type { FlowNodeData } from '../model/projection';

export type CanvasNode = CanvasNodeBase<FlowNodeData>;

export interface FlowNodeBodyProps {
  data: FlowNodeData;
  selected?: boolean;
}

/** The card of a node. Its state is spelled out in attributes and text, never by colour alone. */
export function FlowNodeBody({ data, selected = false }: FlowNodeBodyProps) {
  const { kind, nodeID, config, errors } = data;
  const label = kindLabel(kind);
  return (
    <div
      role="group"
      aria-label={`${label} ${nodeID}`}
      className="flow-node-body"
      data-invalid={errors.length > 0 ? 'true' : 'false'}
      data-selected={selected ? 'true' : 'false'}
      data-disabled={data.disabled ? 'true' : 'false'}
      data-kind={kind}
    >
      <div className="flow-node-head">
        <span className="flow-node-chip">
          <Icon name={kindIcon(kind)} size={14} />
        </span>
        <span className="flow-node-label">{label}</span>
        <code className="flow-node-id">{nodeID}</code>
      </div>
      <div className="flow-node-subtitle">{nodeSubtitle(kind, config)}</div>
      {kind === 'visualization' ? (
        <div className="flow-node-delivery">
          <span>→ Chat</span>
          <span className="flow-node-soon" aria-disabled="true">
            Email · Webhook soon
          </span>
        </div>
      ) : null}
      {errors.length > 0 ? (
        <div className="flow-node-status">{`⚠ ${errors.length} ${errors.length === 1 ? 'issue' : 'issues'}`}</div>
      ) : null}
    </div>
  );
}

// The "+" must neither select the node nor start a drag or a double-click.
const keepToButton = (event: MouseEvent) => event.stopPropagation();

export function FlowCanvasNode({ data, selected }: NodeProps<CanvasNode>) {
  // A kind the interface does not know keeps both handles for the edges it has, but takes no new ones.
  const known = isNodeKind(data.kind);
  return (
    <div className="flow-node">
      {hasTarget(data.kind) || !known ? (
        <Handle type="target" position={Position.Left} id="in" isConnectable={known} />
      ) : null}
      <FlowNodeBody data={data} selected={selected} />
      {hasSource(data.kind) ? (
        <>
          <button
            type="button"
            className="flow-node-add nodrag nopan"
            aria-label={`Add node after ${data.nodeID}`}
            onMouseDown={keepToButton}
            onDoubleClick={keepToButton}
            onClick={(event) => {
              event.stopPropagation();
              data.onAdd?.();
            }}
          >
            +
          </button>
          <Handle type="source" position={Position.Right} id="out" />
        </>
      ) : null}
      {known ? null : <Handle type="source" position={Position.Right} id="out" isConnectable={false} />}
    </div>
  );
}
