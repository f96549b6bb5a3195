import type { FlowWireConfig } from '../../api';

// The flow definition and the grammar that decides which graphs may be published. The engine
// checks a publish with the same grammar, so every rule here must agree with it exactly.

export const NODE_KINDS = ['schedule-trigger', 'ai', 'landscape', 'visualization'] as const;

export type NodeKind = (typeof NODE_KINDS)[number];
export type NodeID = string;
export type Version = number;

export interface Position {
  x: number;
  y: number;
}

/** One record for every kind; only the fields of the node's own kind are used. */
export type NodeConfig = FlowWireConfig;

export interface Node {
  id: NodeID;
  kind: NodeKind;
  config: NodeConfig;
  position: Position;
}

export interface Edge {
  source: NodeID;
  target: NodeID;
}

export interface Definition {
  id: string;
  name: string;
  version: Version;
  nodes: Node[];
  edges: Edge[];
}

export type ValidationErrorKind =
  | 'no-trigger-root'
  | 'multiple-trigger-roots'
  | 'no-ai'
  | 'ai-not-immediate-from-trigger'
  | 'no-renderer'
  | 'multiple-renderers'
  | 'renderer-not-terminal'
  | 'cycle'
  | 'dangling-edge'
  | 'unreachable-node'
  | 'ambiguous-fan-in-out'
  | 'invalid-node-id'
  | 'duplicate-node-id'
  | 'version-not-positive'
  | 'unknown-node-kind';

export interface ValidationError {
  kind: ValidationErrorKind;
  nodeID?: NodeID;
  message: string;
}

export interface OutlineEntry {
  node: Node;
  index: number;
}

export function isNodeKind(kind: string): kind is NodeKind {
  return (NODE_KINDS as readonly string[]).includes(kind);
}

/** Successor lists and degrees over the edges whose two ends are recorded ids. */
interface EdgeIndex {
  successors: Map<NodeID, NodeID[]>;
  inDegree: Map<NodeID, number>;
  outDegree: Map<NodeID, number>;
}

function indexEdges(edges: readonly Edge[], recorded: ReadonlySet<NodeID>): { index: EdgeIndex; dangling: Edge[] } {
  const index: EdgeIndex = { successors: new Map(), inDegree: new Map(), outDegree: new Map() };
  const dangling: Edge[] = [];
  for (const edge of edges) {
    if (!recorded.has(edge.source) || !recorded.has(edge.target)) {
      dangling.push(edge);
      continue;
    }
    const list = index.successors.get(edge.source);
    if (list) list.push(edge.target);
    else index.successors.set(edge.source, [edge.target]);
    index.outDegree.set(edge.source, (index.outDegree.get(edge.source) ?? 0) + 1);
    index.inDegree.set(edge.target, (index.inDegree.get(edge.target) ?? 0) + 1);
  }
  return { index, dangling };
}

function recordedIDs(nodes: readonly Node[]): Set<NodeID> {
  return new Set(nodes.filter((node) => node.id !== '').map((node) => node.id));
}

/** The first cycle of a three-colour depth-first search in node and edge order. */
export interface FoundCycle {
  /** The path from the cycle's first node to the node where the search turned back. */
  path: NodeID[];
}

function searchCycle(nodes: readonly Node[], successors: ReadonlyMap<NodeID, NodeID[]>): FoundCycle | null {
  const finished = new Set<NodeID>();
  const onPath: NodeID[] = [];
  const onPathSet = new Set<NodeID>();

  const visit = (id: NodeID): FoundCycle | null => {
    onPath.push(id);
    onPathSet.add(id);
    for (const next of successors.get(id) ?? []) {
      if (onPathSet.has(next)) return { path: onPath.slice(onPath.indexOf(next)) };
      if (finished.has(next)) continue;
      const found = visit(next);
      if (found) return found;
    }
    onPath.pop();
    onPathSet.delete(id);
    finished.add(id);
    return null;
  };

  for (const node of nodes) {
    if (node.id === '' || finished.has(node.id)) continue;
    const found = visit(node.id);
    if (found) return found;
  }
  return null;
}

/** The validator's cycle search, shared with the canvas so both mark the same cycle. */
export function findCycle(def: Definition): FoundCycle | null {
  return searchCycle(def.nodes, indexEdges(def.edges, recordedIDs(def.nodes)).index.successors);
}

const DEGREE_RULES: Readonly<Record<NodeKind, { maxIn: number; maxOut: number; message: string }>> = {
  'schedule-trigger': { maxIn: 0, maxOut: 1, message: 'trigger must have in-degree 0 and out-degree 1' },
  visualization: { maxIn: 1, maxOut: 0, message: 'visualization must have in-degree <=1 and out-degree 0' },
  ai: { maxIn: 1, maxOut: 1, message: 'processing node must have in-degree <=1 and out-degree <=1' },
  landscape: { maxIn: 1, maxOut: 1, message: 'processing node must have in-degree <=1 and out-degree <=1' },
};

export function validate(def: Definition): ValidationError[] {
  const errors: ValidationError[] = [];
  if (def.version < 1) errors.push({ kind: 'version-not-positive', message: 'version must be >= 1' });

  const recorded = new Set<NodeID>();
  for (const node of def.nodes) {
    if (node.id === '') {
      errors.push({ kind: 'invalid-node-id', message: 'node has an empty ID' });
      continue;
    }
    if (!isNodeKind(node.kind)) {
      errors.push({ kind: 'unknown-node-kind', nodeID: node.id, message: `unknown node kind: ${node.kind}` });
    }
    if (recorded.has(node.id))
      errors.push({ kind: 'duplicate-node-id', nodeID: node.id, message: 'duplicate node ID' });
    recorded.add(node.id);
  }

  const triggers = def.nodes.filter((node) => node.kind === 'schedule-trigger');
  const aiCount = def.nodes.filter((node) => node.kind === 'ai').length;
  const renderers = def.nodes.filter((node) => node.kind === 'visualization');
  if (triggers.length === 0) {
    errors.push({ kind: 'no-trigger-root', message: 'definition has no schedule-trigger root' });
  } else if (triggers.length > 1) {
    errors.push({ kind: 'multiple-trigger-roots', message: 'definition has more than one schedule-trigger root' });
  }
  if (aiCount === 0) errors.push({ kind: 'no-ai', message: 'definition has no ai node' });
  if (renderers.length === 0) {
    errors.push({ kind: 'no-renderer', message: 'definition has no visualization terminal' });
  } else if (renderers.length > 1) {
    errors.push({ kind: 'multiple-renderers', message: 'definition has more than one visualization terminal' });
  }

  const { index, dangling } = indexEdges(def.edges, recorded);
  for (const edge of dangling) {
    errors.push({ kind: 'dangling-edge', nodeID: edge.source, message: 'edge references a missing node' });
  }

  const cycle = searchCycle(def.nodes, index.successors);
  if (cycle) errors.push({ kind: 'cycle', nodeID: cycle.path[0], message: 'graph contains a cycle' });

  const inDegree = (id: NodeID) => index.inDegree.get(id) ?? 0;
  const outDegree = (id: NodeID) => index.outDegree.get(id) ?? 0;
  for (const node of def.nodes) {
    if (!isNodeKind(node.kind)) continue;
    const rule = DEGREE_RULES[node.kind];
    if (inDegree(node.id) > rule.maxIn || outDegree(node.id) > rule.maxOut) {
      errors.push({ kind: 'ambiguous-fan-in-out', nodeID: node.id, message: rule.message });
    }
  }

  if (renderers.length === 1 && outDegree(renderers[0].id) > 0) {
    errors.push({
      kind: 'renderer-not-terminal',
      nodeID: renderers[0].id,
      message: 'visualization must be the terminal node',
    });
  }

  if (triggers.length === 1 && aiCount > 0) {
    const trigger = triggers[0];
    const next = index.successors.get(trigger.id) ?? [];
    const kindOf = (id: NodeID) => def.nodes.find((node) => node.id === id)?.kind;
    if (next.length > 0 && !next.some((id) => kindOf(id) === 'ai')) {
      errors.push({
        kind: 'ai-not-immediate-from-trigger',
        nodeID: trigger.id,
        message: 'first node after the trigger must be an ai node',
      });
    }
    const walked = new Set<NodeID>();
    for (let current = trigger.id; !walked.has(current);) {
      walked.add(current);
      const successors = index.successors.get(current) ?? [];
      if (successors.length !== 1) break;
      current = successors[0];
    }
    if (walked.size !== def.nodes.length) {
      for (const node of def.nodes) {
        if (!walked.has(node.id)) {
          errors.push({ kind: 'unreachable-node', nodeID: node.id, message: 'node is not reachable from the trigger' });
        }
      }
    }
  }
  return errors;
}

/** The nodes in chain order from the first trigger, then every node the chain missed. */
export function orderedOutline(def: Definition): OutlineEntry[] {
  const nextOf = new Map<NodeID, NodeID>();
  for (const edge of def.edges) nextOf.set(edge.source, edge.target);
  const seen = new Set<NodeID>();
  const ordered: Node[] = [];
  const trigger = def.nodes.find((node) => node.kind === 'schedule-trigger');
  if (trigger) {
    let current: NodeID | undefined = trigger.id;
    while (current !== undefined && !seen.has(current)) {
      seen.add(current);
      const id: NodeID = current;
      const node = def.nodes.find((candidate) => candidate.id === id);
      if (node) ordered.push(node);
      current = nextOf.get(id);
    }
  }
  for (const node of def.nodes) {
    if (seen.has(node.id)) continue;
    seen.add(node.id);
    ordered.push(node);
  }
  return ordered.map((node, index) => ({ node, index }));
}

/** At most three upcoming run times, each as a UTC instant with the schedule's time zone. */
export function formatSchedulePreview(timestamps: readonly string[], timezone: string): string[] {
  return timestamps.slice(0, 3).map((stamp) => {
    const time = Date.parse(stamp);
    if (Number.isNaN(time)) return stamp;
    return `${new Date(time).toISOString()} (${timezone === '' ? 'UTC' : timezone})`;
  });
}
