import { describe, expect, it } from 'vitest';
import { newFlowDraft, newFlowID } from './draft';
import {
  addableKinds,
  addConnectedNode,
  addNodeAt,
  addProcessingNode,
  canConnect,
  connect,
  deleteNode,
  disconnect,
  duplicateNode,
  insertBetween,
  layoutLinear,
  moveNode,
  removeNode,
  setPosition,
  updateConfig,
} from './edit';
import { validate, type Definition } from './flow';
import { nodeSubtitle } from './kinds';
import { cycleEdges, toCanvas, validationMarkers } from './projection';
import { def, node } from './testDefs';

const chain = () => def('t a v', 't>a a>v');
const edges = (d: Definition) => d.edges.map((e) => `${e.source}>${e.target}`).join(' ');
const frozen = (d: Definition) => JSON.stringify(d);

describe('refused edits answer the very same definition', () => {
  const d = chain();
  const spread = setPosition(chain(), 'a', { x: 5, y: 0 });
  it.each<[string, Definition, (d: Definition) => Definition]>([
    ['connect to itself', d, (x) => connect(x, 'a', 'a')],
    ['connect an existing edge', d, (x) => connect(x, 't', 'a')],
    ['disconnect a missing edge', d, (x) => disconnect(x, 'a', 't')],
    ['remove an unknown node', d, (x) => removeNode(x, 'zz')],
    ['remove the trigger', d, (x) => removeNode(x, 't')],
    ['remove the visualization', d, (x) => removeNode(x, 'v')],
    ['remove the last ai node', d, (x) => removeNode(x, 'a')],
    ['add after an unknown node', d, (x) => addConnectedNode(x, 'zz', 'ai')],
    ['insert on a missing edge', d, (x) => insertBetween(x, 't', 'v', 'ai')],
    ['duplicate the trigger', d, (x) => duplicateNode(x, 't')],
    ['duplicate the visualization', d, (x) => duplicateNode(x, 'v')],
    ['lay out spread nodes', spread, layoutLinear],
    ['delete the trigger from the chain', d, (x) => deleteNode(x, 't')],
  ])('%s', (_name, input, edit) => {
    const before = frozen(input);
    expect(edit(input)).toBe(input);
    expect(frozen(input)).toBe(before);
  });

  it('setPosition and moveNode always answer a new object', () => {
    expect(setPosition(d, 'zz', { x: 1, y: 1 })).not.toBe(d);
    const moved = moveNode(d, 't', 1);
    expect(moved).not.toBe(d);
    expect(moved).toEqual(d);
  });
});

describe('freeform edits', () => {
  it('numbers new nodes with the smallest free id', () => {
    const d = def('t ai-1 ai-3 v', 't>ai-1', { 'ai-1': 'ai', 'ai-3': 'ai' });
    expect(addNodeAt(d, 'ai', { x: 7, y: 8 }).nodes.at(-1)).toEqual(node('ai-2', 'ai', { x: 7, y: 8 }));
    expect(addNodeAt(d, 'landscape', { x: 0, y: 0 }).nodes.at(-1)?.id).toBe('landscape-1');
  });

  it('places a node added after another one gap to its right, or where asked', () => {
    const d = setPosition(chain(), 'a', { x: 100, y: 50 });
    const after = addConnectedNode(d, 'a', 'landscape');
    expect(after.nodes.at(-1)).toMatchObject({ id: 'landscape-1', position: { x: 320, y: 50 } });
    expect(edges(after)).toBe('t>a a>v a>landscape-1');
    expect(addConnectedNode(d, 'a', 'ai', { x: 1, y: 2 }).nodes.at(-1)?.position).toEqual({ x: 1, y: 2 });
  });

  it('inserts between two nodes at their midpoint and replaces every copy of the edge', () => {
    const d = setPosition({ ...chain(), edges: [...chain().edges, { source: 't', target: 'a' }] }, 'a', {
      x: 220,
      y: 40,
    });
    const inserted = insertBetween(d, 't', 'a', 'landscape');
    expect(inserted.nodes.at(-1)).toMatchObject({ id: 'landscape-1', position: { x: 110, y: 20 } });
    expect(edges(inserted)).toBe('a>v t>landscape-1 landscape-1>a');
  });

  it('duplicates an ai node unconnected, 40 right and 40 down, with a copied config', () => {
    const d = updateConfig(chain(), 'a', { text: 'hi', skillIDs: ['s'] });
    const copied = duplicateNode(d, 'a');
    const copy = copied.nodes.at(-1)!;
    expect(copy).toEqual({
      id: 'ai-1',
      kind: 'ai',
      config: { text: 'hi', skillIDs: ['s'] },
      position: { x: 40, y: 40 },
    });
    expect(copy.config.skillIDs).not.toBe(d.nodes[1].config.skillIDs);
    expect(copied.edges).toEqual(d.edges);
  });

  it('removes a node with its edges once another ai node exists, and every copy of an edge', () => {
    const d = def('t a b v', 't>a a>b b>v');
    expect(edges(removeNode(d, 'b'))).toBe('t>a');
    expect(edges(disconnect({ ...d, edges: [...d.edges, { source: 'a', target: 'b' }] }, 'a', 'b'))).toBe('t>a b>v');
  });

  it('lays out stacked nodes along the outline and only those', () => {
    const stacked = def('v a t', 't>a a>v');
    expect(layoutLinear(stacked).nodes.map((n) => `${n.id}@${n.position.x},${n.position.y}`)).toEqual([
      'v@440,0',
      'a@220,0',
      't@0,0',
    ]);
  });

  it.each([
    ['t', 'a', true],
    ['a', 'v', true],
    ['l', 'a', true],
    ['a', 't', false],
    ['v', 'a', false],
    ['a', 'a', false],
    ['a', 'zz', false],
    ['', 'a', false],
  ])('canConnect %s to %s: %s', (source, target, expected) => {
    expect(canConnect(def('t a l v'), source, target)).toBe(expected);
  });

  it('offers the visualization only while there is none', () => {
    expect(addableKinds(chain())).toEqual(['ai', 'landscape']);
    expect(addableKinds(def('t a'))).toEqual(['ai', 'landscape', 'visualization']);
  });

  it('merges a config patch key by key', () => {
    const d = updateConfig(updateConfig(chain(), 't', { cron: '1 * * * *' }), 't', { timezone: 'CET' });
    expect(d.nodes[0].config).toEqual({ cron: '1 * * * *', timezone: 'CET' });
  });
});

describe('linear-chain edits', () => {
  it('adds before the visualization, or at the end, and relinks loose nodes into the chain', () => {
    expect(edges(addProcessingNode(chain(), 'landscape'))).toBe('t>a a>landscape-1 landscape-1>v');
    expect(edges(addProcessingNode(def('t a x', 't>a'), 'ai'))).toBe('t>a a>x x>ai-1');
  });

  it('deletes the last ai node too, and moves processing steps past each other only', () => {
    expect(edges(deleteNode(chain(), 'a'))).toBe('t>v');
    const d = def('t a l v', 't>a a>l l>v');
    expect(edges(moveNode(d, 'l', -1))).toBe('t>l l>a a>v');
    expect(moveNode(d, 'a', -1)).toEqual(d);
    expect(moveNode(d, 'l', 1)).toEqual(d);
  });
});

describe('projection', () => {
  it('marks the cycle along its path with the closing edge last', () => {
    expect(cycleEdges(def('t a b l v', 't>a a>b b>l l>a l>v'))).toEqual(['a->b', 'b->l', 'l->a']);
    expect(cycleEdges(chain())).toEqual([]);
  });

  it('sorts messages onto nodes, edges and the banner, an empty id counting as global', () => {
    const d = { ...def('t a', 't>a t>zz'), nodes: [...def('t a').nodes, node('', 'visualization')] };
    const markers = validationMarkers(d);
    expect(markers.global.map((e) => e.kind)).toEqual(['invalid-node-id', 'unreachable-node']);
    expect(Object.keys(markers.byNode)).toEqual(['t']);
    expect(markers.byEdge['t->zz'].map((e) => e.message)).toEqual(['edge references a missing node']);
  });

  it('draws one edge per ordered pair with named handles and their messages', () => {
    const projection = toCanvas(def('t a b v', 't>a t>a a>b b>a b>v'));
    expect(projection.edges.map((e) => e.id)).toEqual(['t->a', 'a->b', 'b->a', 'b->v']);
    expect(projection.edges[1]).toMatchObject({
      sourceHandle: 'out',
      targetHandle: 'in',
      data: { errors: ['edge is part of a cycle'] },
    });
    expect(projection.nodes[1]).toMatchObject({ id: 'a', type: 'ai', data: { nodeID: 'a', kind: 'ai' } });
    expect(projection.nodes[1].data.errors).toContain('graph contains a cycle');
  });
});

describe('node kinds and the starter draft', () => {
  it.each([
    ['schedule-trigger', { cron: '  0 9 * * * ' }, '0 9 * * *'],
    ['schedule-trigger', {}, '(no schedule)'],
    ['ai', { text: '   ' }, '(no prompt)'],
    ['ai', { text: 'x'.repeat(48) + '\nsecond' }, 'x'.repeat(48)],
    ['ai', { text: 'y'.repeat(60) }, 'y'.repeat(47) + '…'],
    ['landscape', {}, '(no scope)'],
    ['visualization', {}, 'generate'],
    ['visualization', { vizMode: 'embed' }, 'embed'],
  ] as const)('subtitle of %s %j', (kind, config, expected) => {
    expect(nodeSubtitle(kind, config)).toBe(expected);
  });

  it('opens as a valid chain under a random flow id', () => {
    expect(validate(newFlowDraft('flow-1'))).toEqual([]);
    expect(newFlowID((b) => b.fill(0xab))).toBe('flow-ababab');
    expect(newFlowID()).toMatch(/^flow-[0-9a-f]{6}$/);
  });
});
