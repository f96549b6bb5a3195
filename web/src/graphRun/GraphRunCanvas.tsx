import '@xyflow/react/dist/style.css';
import { memo, useMemo, useRef } from 'react';
import {
  Background,
  Controls,
  Handle,
  Position,
  ReactFlow,
  type Edge,
  type Node,
  type NodeProps,
  type NodeTypes,
} from '@xyflow/react';
import type { GraphNodeStatus, GraphTurnState } from '../api';
import { capitalized, workerBorder } from './model/graphLook';

type WorkerNode = Node<{ role: string; status: GraphNodeStatus }, 'worker'>;

const WorkerNodeView = memo(function WorkerNodeView({ data }: NodeProps<WorkerNode>) {
  return (
    <div className="graph-node" data-status={data.status} style={workerBorder(data.status, data.role, 5)}>
      <Handle type="target" position={Position.Left} isConnectable={false} />
      <strong>{data.role}</strong>
      <span>{capitalized(data.status)}</span>
      <Handle type="source" position={Position.Right} isConnectable={false} />
    </div>
  );
});

const NODE_TYPES: NodeTypes = { worker: WorkerNodeView };
const ORIGIN = { x: 0, y: 0 };

/** The run's workers on a node canvas; a tick hands the canvas one new node object only. */
export default function GraphRunCanvas({ state }: { state: GraphTurnState }) {
  const made = useRef(new Map<string, WorkerNode>());
  const { plan, positions, nodeStatus, edges: graphEdges } = state;
  const nodes = useMemo(
    () =>
      plan.workers.map((worker) => {
        const status = nodeStatus[worker.id] ?? 'pending';
        const before = made.current.get(worker.id);
        if (before && before.data.status === status) return before;
        const node: WorkerNode = {
          id: worker.id,
          type: 'worker',
          position: positions[worker.id] ?? ORIGIN,
          data: { role: worker.role, status },
        };
        made.current.set(worker.id, node);
        return node;
      }),
    [plan, positions, nodeStatus],
  );
  const edges = useMemo<Edge[]>(
    () =>
      graphEdges.map((edge, index) => ({
        id: `${edge.source}->${edge.target}#${index}`,
        source: edge.source,
        target: edge.target,
        type: 'smoothstep',
      })),
    [graphEdges],
  );
  return (
    <ReactFlow
      nodes={nodes}
      edges={edges}
      nodeTypes={NODE_TYPES}
      fitView
      nodesDraggable={false}
      nodesConnectable={false}
      elementsSelectable={false}
      proOptions={{ hideAttribution: true }}
    >
      <Background />
      <Controls showInteractive={false} />
    </ReactFlow>
  );
}
