// Pure edits of a definition. Each returns a new Definition, or the very same one when the edit
// does not apply, which callers take as "nothing to commit".
import {
  orderedOutline,
  type Definition,
  type Edge,
  type Node,
  type NodeConfig,
  type NodeID,
  type NodeKind,
  type Position,
} from './flow';
import { hasSource, hasTarget, ID_PREFIX } from './kinds';
import { copyConfig } from './wire';

export const LAYOUT_GAP_X = 220;
const DUPLICATE_OFFSET = 40;

export type ProcessingKind = 'ai' | 'landscape';

export function edgeID(source: NodeID, target: NodeID): string {
  return `${source}->${target}`;
}

function findNode(def: Definition, id: NodeID): Node | undefined {
  return def.nodes.find((node) => node.id === id);
}

/** The kind's prefix with the smallest whole number from 1 that no node has. */
export function nextNodeID(def: Definition, kind: NodeKind): NodeID {
  const taken = new Set(def.nodes.map((node) => node.id));
  for (let n = 1; ; n++) {
    const id = `${ID_PREFIX[kind]}${n}`;
    if (!taken.has(id)) return id;
  }
}

function newNode(def: Definition, kind: NodeKind, position: Position): Node {
  return { id: nextNodeID(def, kind), kind, config: {}, position: { ...position } };
}

function isProtectedKind(kind: NodeKind): boolean {
  return kind === 'schedule-trigger' || kind === 'visualization';
}

const sameEdge = (source: NodeID, target: NodeID) => (edge: Edge) => edge.source === source && edge.target === target;

export function connect(def: Definition, source: NodeID, target: NodeID): Definition {
  if (source === target || def.edges.some(sameEdge(source, target))) return def;
  return { ...def, edges: [...def.edges, { source, target }] };
}

/** Removes every copy of the edge. */
export function disconnect(def: Definition, source: NodeID, target: NodeID): Definition {
  const edges = def.edges.filter((edge) => !sameEdge(source, target)(edge));
  return edges.length === def.edges.length ? def : { ...def, edges };
}

/** The trigger, the visualization and the last ai node stay. */
export function isRemovable(def: Definition, id: NodeID): boolean {
  const node = findNode(def, id);
  if (!node || isProtectedKind(node.kind)) return false;
  return node.kind !== 'ai' || def.nodes.filter((candidate) => candidate.kind === 'ai').length > 1;
}

export function removeNode(def: Definition, id: NodeID): Definition {
  if (!isRemovable(def, id)) return def;
  return {
    ...def,
    nodes: def.nodes.filter((node) => node.id !== id),
    edges: def.edges.filter((edge) => edge.source !== id && edge.target !== id),
  };
}

export function addNodeAt(def: Definition, kind: ProcessingKind, position: Position): Definition {
  return { ...def, nodes: [...def.nodes, newNode(def, kind, position)] };
}

export function addConnectedNode(def: Definition, source: NodeID, kind: NodeKind, position?: Position): Definition {
  const from = findNode(def, source);
  if (!from) return def;
  const added = newNode(def, kind, position ?? { x: from.position.x + LAYOUT_GAP_X, y: from.position.y });
  return { ...def, nodes: [...def.nodes, added], edges: [...def.edges, { source, target: added.id }] };
}

export function insertBetween(def: Definition, source: NodeID, target: NodeID, kind: NodeKind): Definition {
  const from = findNode(def, source);
  const to = findNode(def, target);
  if (!from || !to || !def.edges.some(sameEdge(source, target))) return def;
  const midpoint = { x: (from.position.x + to.position.x) / 2, y: (from.position.y + to.position.y) / 2 };
  const added = newNode(def, kind, midpoint);
  return {
    ...def,
    nodes: [...def.nodes, added],
    edges: [
      ...def.edges.filter((edge) => !sameEdge(source, target)(edge)),
      { source, target: added.id },
      { source: added.id, target },
    ],
  };
}

export function duplicateNode(def: Definition, id: NodeID): Definition {
  const original = findNode(def, id);
  if (!original || (original.kind !== 'ai' && original.kind !== 'landscape')) return def;
  const copy: Node = {
    id: nextNodeID(def, original.kind),
    kind: original.kind,
    config: copyConfig(original.config),
    position: { x: original.position.x + DUPLICATE_OFFSET, y: original.position.y + DUPLICATE_OFFSET },
  };
  return { ...def, nodes: [...def.nodes, copy] };
}

export function setPosition(def: Definition, id: NodeID, position: Position): Definition {
  return {
    ...def,
    nodes: def.nodes.map((node) => (node.id === id ? { ...node, position: { x: position.x, y: position.y } } : node)),
  };
}

export function positionsDegenerate(def: Definition): boolean {
  if (def.nodes.length === 0) return true;
  const first = def.nodes[0].position;
  return def.nodes.every((node) => node.position.x === first.x && node.position.y === first.y);
}

/** Lays the outline out in a row, but only when every node sits on one spot. */
export function layoutLinear(def: Definition): Definition {
  if (def.nodes.length === 0 || !positionsDegenerate(def)) return def;
  const place = new Map(orderedOutline(def).map((entry) => [entry.node, entry.index]));
  return {
    ...def,
    nodes: def.nodes.map((node) => {
      const index = place.get(node);
      return index === undefined ? node : { ...node, position: { x: index * LAYOUT_GAP_X, y: 0 } };
    }),
  };
}

export function canConnect(
  def: Definition,
  source: NodeID | null | undefined,
  target: NodeID | null | undefined,
): boolean {
  if (!source || !target || source === target) return false;
  const from = findNode(def, source);
  const to = findNode(def, target);
  return !!from && !!to && hasSource(from.kind) && hasTarget(to.kind);
}

export function addableKinds(def: Definition): NodeKind[] {
  const hasRenderer = def.nodes.some((node) => node.kind === 'visualization');
  return hasRenderer ? ['ai', 'landscape'] : ['ai', 'landscape', 'visualization'];
}

export function updateConfig(def: Definition, id: NodeID, patch: Partial<NodeConfig>): Definition {
  return {
    ...def,
    nodes: def.nodes.map((node) => (node.id === id ? { ...node, config: { ...node.config, ...patch } } : node)),
  };
}

// Linear-chain helpers: they keep a definition one chain in outline order.

function chainOrder(def: Definition): Node[] {
  return orderedOutline(def).map((entry) => entry.node);
}

function relink(def: Definition, order: readonly Node[]): Definition {
  const edges: Edge[] = [];
  for (let i = 1; i < order.length; i++) edges.push({ source: order[i - 1].id, target: order[i].id });
  return { ...def, edges };
}

export function addProcessingNode(def: Definition, kind: ProcessingKind): Definition {
  const added = newNode(def, kind, { x: 0, y: 0 });
  const order = chainOrder(def);
  const renderer = order.findIndex((node) => node.kind === 'visualization');
  order.splice(renderer < 0 ? order.length : renderer, 0, added);
  return relink({ ...def, nodes: [...def.nodes, added] }, order);
}

export function deleteNode(def: Definition, id: NodeID): Definition {
  const node = findNode(def, id);
  if (!node || isProtectedKind(node.kind)) return def;
  const rest = { ...def, nodes: def.nodes.filter((candidate) => candidate.id !== id) };
  return relink(
    rest,
    chainOrder(def).filter((candidate) => candidate.id !== id),
  );
}

export function moveNode(def: Definition, id: NodeID, direction: -1 | 1): Definition {
  const order = chainOrder(def);
  const at = order.findIndex((node) => node.id === id);
  const other = at + direction;
  const movable = (node: Node | undefined) => node?.kind === 'ai' || node?.kind === 'landscape';
  if (at < 0 || !movable(order[at]) || !movable(order[other])) return { ...def };
  [order[at], order[other]] = [order[other], order[at]];
  return relink(def, order);
}
