// Small definitions for the model's tests: `def('t>a a>v', {a: 'ai'})` style shorthand.
import type { Definition, Node, NodeKind, Position } from './flow';

const KIND_BY_LETTER: Readonly<Record<string, NodeKind>> = {
  t: 'schedule-trigger',
  a: 'ai',
  b: 'ai',
  l: 'landscape',
  v: 'visualization',
};

export function node(id: string, kind?: string, position: Position = { x: 0, y: 0 }): Node {
  return { id, kind: (kind ?? KIND_BY_LETTER[id[0]] ?? 'ai') as NodeKind, config: {}, position };
}

/** Nodes by id (kind from the first letter unless given), edges as "s>t" words. */
export function def(ids: string, edges = '', kinds: Record<string, string> = {}): Definition {
  return {
    id: 'flow-1',
    name: 'N',
    version: 1,
    nodes: ids
      .split(' ')
      .filter(Boolean)
      .map((id) => node(id, kinds[id])),
    edges: edges
      .split(' ')
      .filter(Boolean)
      .map((pair) => {
        const [source, target] = pair.split('>');
        return { source, target };
      }),
  };
}
