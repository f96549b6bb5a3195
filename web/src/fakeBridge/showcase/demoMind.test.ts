import { describe, expect, it } from 'vitest';
import { MindError } from '../../api';
import { FakeBridgeClient } from '../FakeBridgeClient';

describe('the demo Mind', () => {
  it.each([
    ['mindGraph', (c: FakeBridgeClient) => c.mindGraph({ focus: 'CLAS:ZCL_SD_PRICING' })],
    ['mindEntities', (c: FakeBridgeClient) => c.mindEntities(500)],
  ])('%s answers the 30-entity graph with only inner links', async (_op, read) => {
    const graph = await read(new FakeBridgeClient());
    const ids = new Set(graph.nodes.map((n) => n.id));
    expect(ids.size).toBe(30);
    expect(graph.links).toHaveLength(49);
    for (const l of graph.links) {
      expect(ids.has(l.source) && ids.has(l.target) && l.source !== l.target).toBe(true);
      expect(l.weight).toBeGreaterThanOrEqual(2);
      expect(l.weight).toBeLessThanOrEqual(9);
    }
    const count = (key: string) => graph.links.filter((l) => l.kind === key).length;
    expect(['references', 'calls', 'uses', 'affects', 'co_occurs'].map(count)).toEqual([11, 3, 4, 4, 27]);
    const hottest = graph.nodes.reduce((a, b) => (b.heat > a.heat ? b : a));
    expect(hottest).toMatchObject({ id: 'CLAS:ZCL_SD_PRICING', heat: 16, system: 'DEV' });
    expect(Math.min(...graph.nodes.map((n) => n.heat))).toBe(3);
    const bySystem = (system: string) => graph.nodes.filter((n) => n.system === system).length;
    expect(['DEV', 'QA', 'PRD'].map(bySystem)).toEqual([11, 6, 5]);
    const kinds = new Set(graph.nodes.map((n) => n.kind));
    expect([...kinds].sort()).toEqual(['abap_object', 'concept', 'config', 'session']);
  });

  it('lists three sessions timed before the page loaded, none pinned', async () => {
    const sessions = await new FakeBridgeClient().mindSessions(100);
    expect(sessions.map((s) => [s.id, s.eventCount, s.pinned])).toEqual([
      ['run-2c9f1a', 8, false],
      ['run-7b3e0d', 14, false],
      ['run-9f4a2c', 5, false],
    ]);
    const [first] = sessions;
    expect(first.updatedAt - first.startedAt).toBe(95 * 60_000);
    expect(first.updatedAt).toBeLessThan(Date.now());
  });

  it('tells the incident session with its summary and five events; others have neither', async () => {
    const client = new FakeBridgeClient();
    const rca = await client.mindSessionDetail('run-2c9f1a');
    expect(rca.summary).toContain('ZSD_ORDER_FACADE');
    expect(rca.events.map((e) => e.type)).toEqual([
      'chat_user',
      'tool_call',
      'tool_result',
      'chat_assistant',
      'incident_finding',
    ]);
    expect(rca.events[1].payload).toMatchObject({ toolName: 'GetObject', args: { name: 'ZCL_SD_PRICING' } });
    expect(rca.events[4].payload).toEqual({ finding: 'duplicate write to ZSD_PRICING_HDR' });
    expect(await client.mindSessionDetail('run-7b3e0d')).toEqual({
      id: 'run-7b3e0d',
      title: 'Trace order-to-cash pricing flow',
      summary: '',
      events: [],
    });
    const unknown = await client.mindSessionDetail('run-gone').catch((err: unknown) => err);
    expect(unknown).toBeInstanceOf(MindError);
    expect(unknown).toMatchObject({ message: 'session not found', status: 404 });
  });

  it('gives the options precedence and throws their error from every read', async () => {
    const graph = { nodes: [{ id: 'a', heat: 1 }], links: [] };
    const client = new FakeBridgeClient({ mind: { graph, sessions: [] } });
    expect(await client.mindGraph({})).toEqual(graph);
    expect(await client.mindSessions()).toEqual([]);
    expect((await client.mindEntities()).nodes).toHaveLength(30);
    const error = new MindError('store down', 503);
    const failing = new FakeBridgeClient({ mind: { error } });
    await expect(failing.mindSessionDetail('run-2c9f1a')).rejects.toBe(error);
  });
});
