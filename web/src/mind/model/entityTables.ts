// The two tables of the Entities tab: entities matching the filter, and the associations that
// touch the focused entity (any, without a focus) and match the filter. Both ignore case.
import type { MindGraph, MindLink, MindNode } from '../../api';

export const ENTITY_FETCH_LIMIT = 500;
export const TABLE_ROW_LIMIT = 200;

export interface EntityTables {
  entities: MindNode[];
  /** All matching entities, also those beyond the shown rows. */
  entityCount: number;
  edges: MindLink[];
  edgeCount: number;
}

export function entityTables(graph: Pick<MindGraph, 'nodes' | 'links'>, filter: string, focus: string): EntityTables {
  const needle = filter.trim().toLowerCase();
  const has = (text: string | undefined) => (text ?? '').toLowerCase().includes(needle);
  const entities = graph.nodes.filter((node) => has(node.id) || has(node.name));
  const edges = graph.links.filter(
    (link) => (!focus || link.source === focus || link.target === focus) && (has(link.source) || has(link.target)),
  );
  return {
    entities: entities.slice(0, TABLE_ROW_LIMIT),
    entityCount: entities.length,
    edges: edges.slice(0, TABLE_ROW_LIMIT),
    edgeCount: edges.length,
  };
}
