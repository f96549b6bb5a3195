import { describe, expect, it } from 'vitest';
import type { FakeBridgeClient } from '..';
import { createDemoClient } from './demoShowcaseParams';

// What every surface of `?demo` shows, counted on the demo engine the page creates.
const COUNTS: [string, (client: FakeBridgeClient) => Promise<number>, number][] = [
  ['connectors', async (c) => (await c.connectorsList()).length, 4],
  ['Mind graph nodes', async (c) => (await c.mindGraph({})).nodes.length, 30],
  ['Mind graph links', async (c) => (await c.mindGraph({})).links.length, 49],
  ['Mind sessions', async (c) => (await c.mindSessions()).length, 3],
  ['library documents', async (c) => (await c.doclibList()).length, 2],
  ['session notes', async (c) => (await c.sessionNotes('chat-fresh')).length, 2],
  ['OData services', async (c) => (await c.odataServices()).length, 3],
  ['exposed OData services', async (c) => (await c.odataServices()).filter((s) => s.exposed).length, 1],
  ['dashboards', async (c) => (await c.listDashboards()).dashboards.length, 2],
  ['flows', async (c) => (await c.listFlows()).length, 1],
  ['invoice cases', async (c) => (await c.listInvoiceDeskCases()).cases.length, 3],
  ['listed coding runs', async (c) => (await c.listCodingRuns()).length, 3],
  ['projects', async (c) => (await c.listProjects()).projects.length, 2],
];

describe('the showcase of ?demo', () => {
  it.each(COUNTS)('has its %s', async (_surface, count, expected) => {
    expect(await count(createDemoClient(new URLSearchParams('demo')))).toBe(expected);
  });
});
