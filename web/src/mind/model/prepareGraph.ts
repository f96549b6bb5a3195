// Turns a Mind graph answer into what the canvas draws: one point per entity, one link per
// associated pair, with sizes, colours and widths already scaled. Answers come from chat memory,
// so repeated ids, doubled pairs and self-links are expected and must never break the drawing.
import type { MindGraph } from '../../api';

export const GRAPH_REQUEST = { hops: 2, minWeight: 0.05, limit: 200 } as const;

const OBJECT_COLOUR = '#6a8cff';

export const KIND_COLOURS: Readonly<Record<string, string>> = {
  abap_object: '#6a8cff',
  config: '#f5a623',
  concept: '#7bd88f',
  session: '#c792ea',
  object: OBJECT_COLOUR,
};

export const POINT_SIZE = { min: 3, max: 18 } as const;
export const LINK_WIDTH = { min: 0.5, max: 5 } as const;

export interface GraphPoint {
  id: string;
  heat: number;
  kind: string;
  /** Plain text: drawn as a label, never parsed. */
  name: string;
  system: string;
  size: number;
  colour: string;
}

export interface GraphLink {
  source: string;
  target: string;
  weight: number;
  kind: string;
  width: number;
}

export interface PreparedGraph {
  points: GraphPoint[];
  links: GraphLink[];
}

function scale(value: number, lowest: number, highest: number, range: { min: number; max: number }): number {
  if (!Number.isFinite(value)) return range.min;
  if (highest <= lowest) return (range.min + range.max) / 2;
  return range.min + ((value - lowest) / (highest - lowest)) * (range.max - range.min);
}

function bounds(values: number[]): [number, number] {
  const finite = values.filter(Number.isFinite);
  return finite.length ? [Math.min(...finite), Math.max(...finite)] : [0, 0];
}

/** A repeated id keeps its first entry; a pair linked twice keeps its strongest link. */
export function prepareGraph(graph: Pick<MindGraph, 'nodes' | 'links'>): PreparedGraph {
  const nodes = new Map<string, MindGraph['nodes'][number]>();
  for (const node of graph.nodes) if (!nodes.has(node.id)) nodes.set(node.id, node);

  const pairs = new Map<string, MindGraph['links'][number]>();
  for (const link of graph.links) {
    if (link.source === link.target || !nodes.has(link.source) || !nodes.has(link.target)) continue;
    const key = link.source < link.target ? `${link.source}\n${link.target}` : `${link.target}\n${link.source}`;
    const kept = pairs.get(key);
    if (!kept || link.weight > kept.weight) pairs.set(key, link);
  }

  const [lowHeat, highHeat] = bounds([...nodes.values()].map((n) => n.heat));
  const [lowWeight, highWeight] = bounds([...pairs.values()].map((l) => l.weight));
  const points = [...nodes.values()].map((node): GraphPoint => {
    const kind = node.kind || 'object';
    return {
      id: node.id,
      heat: node.heat,
      kind,
      name: node.name || node.id,
      system: node.system ?? '',
      size: scale(node.heat, lowHeat, highHeat, POINT_SIZE),
      colour: Object.hasOwn(KIND_COLOURS, kind) ? KIND_COLOURS[kind] : OBJECT_COLOUR,
    };
  });
  const links = [...pairs.values()].map((link): GraphLink => ({
    source: link.source,
    target: link.target,
    weight: link.weight,
    kind: link.kind || 'co_occurs',
    width: scale(link.weight, lowWeight, highWeight, LINK_WIDTH),
  }));
  return { points, links };
}

/** The line under the canvas once a graph is drawn. */
export function graphStatus(prepared: PreparedGraph, focus: string): string {
  if (prepared.points.length === 0) return 'No associations yet — chat with the assistant to grow the mind.';
  const where = focus ? `around ${focus}` : 'overview';
  return `${prepared.points.length} nodes · ${prepared.links.length} links · ${where}`;
}
