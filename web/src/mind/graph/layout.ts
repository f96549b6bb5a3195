// The drawable graph: prepared points and links placed by ForceAtlas2. Start positions come
// from the ids and the iteration count is fixed, so one answer always gives the same picture.
import Graph from 'graphology';
import forceAtlas2 from 'graphology-layout-forceatlas2';
import type { PreparedGraph } from '../model/prepareGraph';

export const LAYOUT_ITERATIONS = 100;

export interface NodeDrawing {
  x: number;
  y: number;
  size: number;
  color: string;
  label: string;
}

export interface EdgeDrawing {
  size: number;
  weight: number;
  color: string;
}

export type MindDrawing = Graph<NodeDrawing, EdgeDrawing>;

/** FNV-1a over the id, as a start position on the unit square. */
function seedPosition(id: string): [number, number] {
  let hash = 0x811c9dc5;
  for (let i = 0; i < id.length; i += 1) {
    hash ^= id.charCodeAt(i);
    hash = Math.imul(hash, 0x01000193) >>> 0;
  }
  return [(hash & 0xffff) / 0xffff, (hash >>> 16) / 0xffff];
}

export function layOutGraph(prepared: PreparedGraph, edgeColour = '#8a8f98'): MindDrawing {
  // A simple undirected graph; merging keeps a doubled id or pair from throwing.
  const graph: MindDrawing = new Graph({ type: 'undirected', multi: false, allowSelfLoops: false });
  for (const point of prepared.points) {
    const [x, y] = seedPosition(point.id);
    graph.mergeNode(point.id, { x, y, size: point.size, color: point.colour, label: point.name });
  }
  for (const link of prepared.links) {
    if (link.source === link.target) continue;
    graph.mergeEdge(link.source, link.target, { size: link.width, weight: link.weight, color: edgeColour });
  }
  if (graph.order > 1) {
    const settings = { ...forceAtlas2.inferSettings(graph), barnesHutOptimize: graph.order > 100 };
    forceAtlas2.assign(graph, { iterations: LAYOUT_ITERATIONS, settings });
  }
  return graph;
}
