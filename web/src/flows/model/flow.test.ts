import { describe, expect, it } from 'vitest';
import type { FlowWireDef } from '../../api';
import { digest, digestInput, hashText } from './digest';
import { formatSchedulePreview, orderedOutline, validate, type Definition } from './flow';
import { def, node } from './testDefs';
import { toWireDef, wireToDefinition } from './wire';

const withNodes = (base: Definition, ...extra: Definition['nodes']): Definition => ({
  ...base,
  nodes: [...base.nodes, ...extra],
});

const UNREACHABLE = 'node is not reachable from the trigger';
const PROCESSING = 'processing node must have in-degree <=1 and out-degree <=1';

describe('validate', () => {
  it.each<[string, Definition, [string, string | undefined, string][]]>([
    ['the starter chain', def('t a v', 't>a a>v'), []],
    [
      'an empty definition',
      def(''),
      [
        ['no-trigger-root', undefined, 'definition has no schedule-trigger root'],
        ['no-ai', undefined, 'definition has no ai node'],
        ['no-renderer', undefined, 'definition has no visualization terminal'],
      ],
    ],
    [
      'version 0 first',
      { ...def('t a v', 't>a a>v'), version: 0 },
      [['version-not-positive', undefined, 'version must be >= 1']],
    ],
    [
      'an unknown kind, counted for nothing and skipped by the degree rules',
      def('t a x v', 't>a a>x x>v x>t', { x: 'webhook' }),
      [
        ['unknown-node-kind', 'x', 'unknown node kind: webhook'],
        ['cycle', 't', 'graph contains a cycle'],
        ['ambiguous-fan-in-out', 't', 'trigger must have in-degree 0 and out-degree 1'],
        ['unreachable-node', 'v', UNREACHABLE],
      ],
    ],
    [
      'duplicate ids and two of each singleton kind',
      def('t t2 a a v v2', 't>a a>v', { t2: 'schedule-trigger', v2: 'visualization' }),
      [
        ['duplicate-node-id', 'a', 'duplicate node ID'],
        ['multiple-trigger-roots', undefined, 'definition has more than one schedule-trigger root'],
        ['multiple-renderers', undefined, 'definition has more than one visualization terminal'],
      ],
    ],
    [
      'a dangling edge leaves the degrees alone',
      def('t a v', 't>a a>v a>zz qq>v'),
      [
        ['dangling-edge', 'a', 'edge references a missing node'],
        ['dangling-edge', 'qq', 'edge references a missing node'],
      ],
    ],
    [
      'a two-node cycle gives one cycle error on the node the closing edge reaches',
      def('t a b v', 't>a a>b b>a b>v'),
      [
        ['cycle', 'a', 'graph contains a cycle'],
        ['ambiguous-fan-in-out', 'a', PROCESSING],
        ['ambiguous-fan-in-out', 'b', PROCESSING],
        ['unreachable-node', 'v', UNREACHABLE],
      ],
    ],
    [
      'a trigger without edges: no degree error, the rest unreachable',
      def('t a v', 'a>v'),
      [
        ['unreachable-node', 'a', UNREACHABLE],
        ['unreachable-node', 'v', UNREACHABLE],
      ],
    ],
    [
      'a trigger fanning out to two ai nodes',
      def('t a b v', 't>a t>b a>v'),
      [
        ['ambiguous-fan-in-out', 't', 'trigger must have in-degree 0 and out-degree 1'],
        ['unreachable-node', 'a', UNREACHABLE],
        ['unreachable-node', 'b', UNREACHABLE],
        ['unreachable-node', 'v', UNREACHABLE],
      ],
    ],
    [
      'identical edges count twice',
      def('t a v', 't>a t>a a>v'),
      [
        ['ambiguous-fan-in-out', 't', 'trigger must have in-degree 0 and out-degree 1'],
        ['ambiguous-fan-in-out', 'a', PROCESSING],
        ['unreachable-node', 'a', UNREACHABLE],
        ['unreachable-node', 'v', UNREACHABLE],
      ],
    ],
    [
      'a landscape step straight after the trigger',
      def('t l a v', 't>l l>a a>v'),
      [['ai-not-immediate-from-trigger', 't', 'first node after the trigger must be an ai node']],
    ],
    [
      'a visualization that is not the end',
      def('t a v l', 't>a a>v v>l'),
      [
        ['ambiguous-fan-in-out', 'v', 'visualization must have in-degree <=1 and out-degree 0'],
        ['renderer-not-terminal', 'v', 'visualization must be the terminal node'],
      ],
    ],
    ['no ai node: no chain walk', def('t l v', 'l>v'), [['no-ai', undefined, 'definition has no ai node']]],
    [
      'an empty id counts for its kind and is unreachable with the id ""',
      withNodes(def('t a', 't>a'), node('', 'visualization')),
      [
        ['invalid-node-id', undefined, 'node has an empty ID'],
        ['unreachable-node', '', UNREACHABLE],
      ],
    ],
  ])('%s', (_name, definition, expected) => {
    const before = JSON.stringify(definition);
    expect(validate(definition).map((e) => [e.kind, e.nodeID, e.message])).toEqual(expected);
    expect(JSON.stringify(definition)).toBe(before);
  });

  it('ignores positions', () => {
    const moved = def('t a', 't>a a>t');
    moved.nodes[1].position = { x: 500, y: -3 };
    expect(validate(moved)).toEqual(validate(def('t a', 't>a a>t')));
  });
});

describe('orderedOutline', () => {
  const ids = (d: Definition) => orderedOutline(d).map((e) => `${e.index}:${e.node.id}`);

  it.each([
    ['the chain first, then the rest in node order', def('v x a t', 't>a a>v'), ['0:t', '1:a', '2:v', '3:x']],
    ['a later edge from the trigger wins', def('t a b v', 't>a t>b b>v'), ['0:t', '1:b', '2:v', '3:a']],
    ['a cycle ends the walk', def('t a b', 't>a a>b b>a'), ['0:t', '1:a', '2:b']],
    ['an id without a node is passed through', def('t a', 't>zz zz>a'), ['0:t', '1:a']],
    ['no trigger: node order', def('v a l'), ['0:v', '1:a', '2:l']],
  ])('%s', (_name, definition, expected) => {
    expect(ids(definition)).toEqual(expected);
  });
});

describe('digest', () => {
  const worked = def('t a v', 't>a a>v');

  it.each([
    ['abc', '6a5987961a47e90b'],
    ['', '01000193811c9dc5'],
  ])('hashes %j', (text, expected) => {
    expect(hashText(text)).toBe(expected);
  });

  it('builds the worked input', () => {
    expect(digestInput(worked)).toBe(
      'v1\u001eflow-1\u001eN\u001ea|ai|{}\nt|schedule-trigger|{}\nv|visualization|{}\u001ea\u001fv\nt\u001fa',
    );
  });

  it('sorts keys and ids by code unit and escapes only what JSON must', () => {
    const d = def('b B', 'b>B');
    d.nodes[0].config = { vizMode: 'embed', theme: 'é"\\\n\u0001\ud800', text: undefined };
    d.nodes[1].config = { skillIDs: ['x', 'y'] };
    expect(digestInput(d).split('\u001e')[3]).toBe(
      'B|ai|{"skillIDs":["x","y"]}\nb|ai|{"theme":"é\\"\\\\\\n\\u0001\ud800","vizMode":"embed"}',
    );
  });

  it('ignores positions and the order of nodes, edges and keys', () => {
    const shuffled: Definition = {
      ...worked,
      nodes: [...worked.nodes].reverse().map((n) => ({ ...n, position: { x: 9, y: 9 } })),
      edges: [...worked.edges].reverse(),
    };
    const a = { ...worked, nodes: worked.nodes.map((n) => ({ ...n, config: { cron: '1', timezone: 'UTC' } })) };
    const b = { ...worked, nodes: worked.nodes.map((n) => ({ ...n, config: { timezone: 'UTC', cron: '1' } })) };
    expect(digest(shuffled)).toBe(digest(worked));
    expect(digest(a)).toBe(digest(b));
  });

  it.each<[string, Definition]>([
    ['name', { ...worked, name: 'M' }],
    ['version', { ...worked, version: 2 }],
    ['id', { ...worked, id: 'flow-2' }],
    ['config', { ...worked, nodes: worked.nodes.map((n) => (n.id === 'a' ? { ...n, config: { text: 'x' } } : n)) }],
    ['id case', { ...worked, nodes: worked.nodes.map((n) => (n.id === 'a' ? { ...n, id: 'A' } : n)) }],
  ])('changes with the %s', (_what, changed) => {
    expect(digest(changed)).toMatch(/^[0-9a-f]{16}$/);
    expect(digest(changed)).not.toBe(digest(worked));
  });
});

describe('formatSchedulePreview', () => {
  it('shows at most three instants in UTC with the zone, and unparseable stamps as they are', () => {
    expect(
      formatSchedulePreview(['2026-01-02T09:00:00+01:00', 'soon', '2026-01-03T08:00:00Z', '2026-01-04T08:00:00Z'], ''),
    ).toEqual(['2026-01-02T08:00:00.000Z (UTC)', 'soon', '2026-01-03T08:00:00.000Z (UTC)']);
    expect(formatSchedulePreview(['2026-01-02T08:00:00Z'], 'Europe/Berlin')).toEqual([
      '2026-01-02T08:00:00.000Z (Europe/Berlin)',
    ]);
  });
});

describe('wire conversion', () => {
  it('round-trips and drops the watcher', () => {
    const d = def('t a v', 't>a a>v');
    d.nodes[1].config = { text: 'hi', skillIDs: ['s1'] };
    const wire = toWireDef(d);
    expect(wire).not.toHaveProperty('watcher');
    expect(wireToDefinition({ ...wire, watcher: { any: 1 } })).toEqual(d);
    expect(wire.nodes[1].config.skillIDs).not.toBe(d.nodes[1].config.skillIDs);
  });

  it('reads odd engine answers without throwing', () => {
    const odd = {
      id: 'f',
      name: '',
      version: 1,
      nodes: [{ id: 'x', kind: 'webhook', config: null }],
    } as unknown as FlowWireDef;
    expect(wireToDefinition(odd)).toEqual({
      id: 'f',
      name: '',
      version: 1,
      nodes: [{ id: 'x', kind: 'webhook', config: {}, position: { x: 0, y: 0 } }],
      edges: [],
    });
  });
});
