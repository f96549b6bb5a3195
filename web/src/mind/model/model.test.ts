import { describe, expect, it } from 'vitest';
import type { MindGraph } from '../../api';
import { entityTables } from './entityTables';
import { eventCountText, eventLabel, eventText } from './events';
import { graphStatus, prepareGraph } from './prepareGraph';
import { relativeTime } from './relativeTime';

const NOW = 1_800_000_000_000;
const SECOND = 1000;

describe('relative time', () => {
  it.each<[string, number | undefined, string]>([
    ['no time', undefined, ''],
    ['59 seconds', 59 * SECOND, 'just now'],
    ['the future', -600 * SECOND, 'just now'],
    ['59.6 seconds round to a minute', 59_600, '1m ago'],
    ['90 seconds', 90 * SECOND, '2m ago'],
    ['59 minutes 40 seconds', (59 * 60 + 40) * SECOND, '1h ago'],
    ['23 hours 40 minutes', (23 * 60 + 40) * 60 * SECOND, '1d ago'],
    ['24 hours', 24 * 3600 * SECOND, '1d ago'],
    ['3.5 days', 84 * 3600 * SECOND, '4d ago'],
  ])('%s', (_case, age, expected) => {
    expect(relativeTime(age === undefined ? undefined : NOW - age, NOW)).toBe(expected);
  });
});

describe('timeline events', () => {
  it.each<[string, Record<string, unknown> | undefined, string]>([
    ['text wins over everything', { text: 'Why?', toolName: 'GetClass', ok: true }, 'Why?'],
    [
      'a tool with arguments as compact JSON',
      { toolName: 'GetClass', args: { name: 'ZCL_A', n: 2 } },
      'GetClass {"name":"ZCL_A","n":2}',
    ],
    ['a tool without arguments', { toolName: 'GetClass' }, 'GetClass'],
    ['a finding', { finding: 'duplicate write' }, 'duplicate write'],
    ['an outcome', { ok: true }, 'ok'],
    ['a failed outcome', { ok: false }, 'failed'],
    ['a text that is not a string is skipped', { text: 5, ok: false }, 'failed'],
    ['nothing usable', { ok: 'yes' }, ''],
    ['no payload', undefined, ''],
  ])('%s', (_case, payload, expected) => {
    expect(eventText({ payload })).toBe(expected);
  });

  it('labels the known types and shows any other as itself', () => {
    expect(['chat_user', 'tool_result', 'sap_payload', 'custom_step'].map(eventLabel)).toEqual([
      'You',
      'Result',
      'SAP',
      'custom_step',
    ]);
    expect([eventCountText(1), eventCountText(0), eventCountText(8)]).toEqual(['1 event', '0 events', '8 events']);
  });
});

describe('graph preparation', () => {
  const graph: MindGraph = {
    nodes: [
      { id: 'CLAS:ZCL_A', kind: 'abap_object', name: 'ZCL_A', system: 'DEV', heat: 10 },
      { id: 'concept:pricing', kind: 'concept', name: 'Pricing', heat: 4 },
      { id: 'TVARVC:Z_LIMIT', kind: 'config', heat: 1 },
      { id: 'mystery', kind: 'unheard_of', heat: 7 },
      { id: 'plain', heat: 4 },
      { id: 'CLAS:ZCL_A', kind: 'session', name: 'again', heat: 99 },
    ],
    links: [
      { source: 'CLAS:ZCL_A', target: 'concept:pricing', kind: 'references', weight: 2 },
      { source: 'concept:pricing', target: 'CLAS:ZCL_A', weight: 6 },
      { source: 'CLAS:ZCL_A', target: 'TVARVC:Z_LIMIT', kind: 'uses', weight: 0.4 },
      { source: 'CLAS:ZCL_A', target: 'CLAS:ZCL_A', weight: 3 },
      { source: 'CLAS:ZCL_A', target: 'gone', weight: 9 },
    ],
  };
  const prepared = prepareGraph(graph);

  it('keeps one point per id, with defaults, sizes between 3 and 18 and the kind colours', () => {
    expect(prepared.points.map((p) => [p.id, p.kind, p.name, p.system, p.size, p.colour])).toEqual([
      ['CLAS:ZCL_A', 'abap_object', 'ZCL_A', 'DEV', 18, '#6a8cff'],
      ['concept:pricing', 'concept', 'Pricing', '', 8, '#7bd88f'],
      ['TVARVC:Z_LIMIT', 'config', 'TVARVC:Z_LIMIT', '', 3, '#f5a623'],
      ['mystery', 'unheard_of', 'mystery', '', 13, '#6a8cff'],
      ['plain', 'object', 'plain', '', 8, '#6a8cff'],
    ]);
  });

  it('drops dangling and self links and keeps the strongest of a doubled pair, widths 0.5 to 5', () => {
    expect(prepared.links).toEqual([
      { source: 'concept:pricing', target: 'CLAS:ZCL_A', kind: 'co_occurs', weight: 6, width: 5 },
      { source: 'CLAS:ZCL_A', target: 'TVARVC:Z_LIMIT', kind: 'uses', weight: 0.4, width: 0.5 },
    ]);
  });

  it('gives equal heats and weights the middle of the ranges', () => {
    const flat = prepareGraph({
      nodes: [
        { id: 'a', heat: 2 },
        { id: 'b', heat: 2 },
      ],
      links: [{ source: 'a', target: 'b', weight: 1 }],
    });
    expect(flat.points.map((p) => p.size)).toEqual([10.5, 10.5]);
    expect(flat.links[0].width).toBe(2.75);
  });

  it.each<[string, string, string]>([
    ['the overview', '', '5 nodes · 2 links · overview'],
    ['a focus', 'CLAS:ZCL_FOO', '5 nodes · 2 links · around CLAS:ZCL_FOO'],
  ])('reads the status of %s', (_case, focus, expected) => {
    expect(graphStatus(prepared, focus)).toBe(expected);
  });

  it('reads an empty graph as no associations', () => {
    expect(graphStatus(prepareGraph({ nodes: [], links: [] }), '')).toBe(
      'No associations yet — chat with the assistant to grow the mind.',
    );
  });
});

describe('entity tables', () => {
  const graph: MindGraph = {
    nodes: [
      { id: 'CLAS:ZCL_SD_PRICING', name: 'ZCL_SD_PRICING', heat: 16 },
      { id: 'TABL:VBAK', heat: 10 },
      { id: 'concept:pricing', name: 'Pricing', heat: 15 },
    ],
    links: [
      { source: 'CLAS:ZCL_SD_PRICING', target: 'TABL:VBAK', weight: 3 },
      { source: 'concept:pricing', target: 'CLAS:ZCL_SD_PRICING', weight: 2 },
      { source: 'concept:pricing', target: 'TABL:VBAK', weight: 1 },
    ],
  };

  it.each<[string, string, string, string[], number]>([
    ['no filter, no focus', '', '', ['CLAS:ZCL_SD_PRICING', 'TABL:VBAK', 'concept:pricing'], 3],
    ['a filter matches ids and names ignoring case', '  PRICING ', '', ['CLAS:ZCL_SD_PRICING', 'concept:pricing'], 3],
    ['the edge filter ignores case too', 'vbak', '', ['TABL:VBAK'], 2],
    ['a focus keeps only its edges', '', 'TABL:VBAK', ['CLAS:ZCL_SD_PRICING', 'TABL:VBAK', 'concept:pricing'], 2],
    ['focus and filter together', 'zcl', 'TABL:VBAK', ['CLAS:ZCL_SD_PRICING'], 1],
  ])('%s', (_case, filter, focus, ids, edgeCount) => {
    const tables = entityTables(graph, filter, focus);
    expect(tables.entities.map((n) => n.id)).toEqual(ids);
    expect(tables.entityCount).toBe(ids.length);
    expect(tables.edgeCount).toBe(edgeCount);
  });

  it('shows at most 200 rows of each table and counts all that match', () => {
    const nodes = Array.from({ length: 250 }, (_, i) => ({ id: `n${i}`, heat: 1 }));
    const links = nodes.map((n) => ({ source: n.id, target: 'n0', weight: 1 }));
    const tables = entityTables({ nodes, links }, '', '');
    expect([tables.entities.length, tables.entityCount, tables.edges.length, tables.edgeCount]).toEqual([
      200, 250, 200, 250,
    ]);
  });
});
