// The canvas's view of a definition: nodes and edges in the shape the canvas takes, with the
// validator's messages sorted onto them.
import {
  findCycle,
  validate,
  type Definition,
  type NodeConfig,
  type NodeID,
  type NodeKind,
  type Position,
  type ValidationError,
} from './flow';
import { edgeID } from './edit';
import { copyConfig } from './wire';

export interface ValidationMarkers {
  byNode: Record<NodeID, ValidationError[]>;
  byEdge: Record<string, ValidationError[]>;
  global: ValidationError[];
}

export interface FlowNodeData extends Record<string, unknown> {
  kind: NodeKind;
  nodeID: NodeID;
  config: NodeConfig;
  errors: string[];
  onAdd?: () => void;
  /** A visual cue only; never part of the definition. */
  disabled?: boolean;
}

export interface FlowEdgeData extends Record<string, unknown> {
  errors: string[];
  onInsert?: () => void;
}

export interface ProjectedNode {
  id: NodeID;
  type: NodeKind;
  position: Position;
  data: FlowNodeData;
}

export interface ProjectedEdge {
  id: string;
  source: NodeID;
  target: NodeID;
  sourceHandle: 'out';
  targetHandle: 'in';
  data: FlowEdgeData;
}

export interface CanvasProjection {
  nodes: ProjectedNode[];
  edges: ProjectedEdge[];
  markers: ValidationMarkers;
}

function push<T>(map: Record<string, T[]>, key: string, value: T): void {
  (map[key] ??= []).push(value);
}

/** Edge ids of the validator's first cycle, in path order, then the edge that closed it. */
export function cycleEdges(def: Definition): string[] {
  const cycle = findCycle(def);
  if (!cycle) return [];
  const { path } = cycle;
  const ids: string[] = [];
  for (let i = 1; i < path.length; i++) ids.push(edgeID(path[i - 1], path[i]));
  ids.push(edgeID(path[path.length - 1], path[0]));
  return [...new Set(ids)];
}

export function validationMarkers(def: Definition): ValidationMarkers {
  const markers: ValidationMarkers = { byNode: {}, byEdge: {}, global: [] };
  for (const error of validate(def)) {
    if (error.nodeID === undefined || error.nodeID === '') markers.global.push(error);
    else push(markers.byNode, error.nodeID, error);
  }
  const ids = new Set(def.nodes.map((node) => node.id));
  for (const edge of def.edges) {
    if (!ids.has(edge.source) || !ids.has(edge.target)) {
      push(markers.byEdge, edgeID(edge.source, edge.target), {
        kind: 'dangling-edge',
        message: 'edge references a missing node',
      });
    }
  }
  for (const id of cycleEdges(def)) push(markers.byEdge, id, { kind: 'cycle', message: 'edge is part of a cycle' });
  return markers;
}

const messages = (errors: ValidationError[] | undefined) => (errors ?? []).map((error) => error.message);

/** One canvas edge per ordered pair, so edge ids stay unique even when the definition repeats one. */
export function toCanvas(def: Definition): CanvasProjection {
  const markers = validationMarkers(def);
  const nodes = def.nodes.map((node) => ({
    id: node.id,
    type: node.kind,
    position: { x: node.position.x, y: node.position.y },
    data: {
      kind: node.kind,
      nodeID: node.id,
      config: copyConfig(node.config),
      errors: messages(markers.byNode[node.id]),
    },
  }));
  const edges = new Map<string, ProjectedEdge>();
  for (const edge of def.edges) {
    const id = edgeID(edge.source, edge.target);
    if (edges.has(id)) continue;
    edges.set(id, {
      id,
      source: edge.source,
      target: edge.target,
      sourceHandle: 'out',
      targetHandle: 'in',
      data: { errors: messages(markers.byEdge[id]) },
    });
  }
  return { nodes, edges: [...edges.values()], markers };
}
