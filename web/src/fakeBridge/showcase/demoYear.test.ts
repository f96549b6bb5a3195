import { describe, expect, it } from 'vitest';
import { FakeBridgeClient } from '..';
import { dataOf } from './demoYear';

describe("the demo engine with a year's data", () => {
  const client = new FakeBridgeClient(dataOf('year'));

  it.each<[string, () => Promise<number>, number]>([
    ['chats', async () => (await client.getChats()).workspaces[0].chats.length, 1000],
    ['library documents', async () => (await client.doclibList()).length, 500],
    ['dashboards', async () => (await client.listDashboards()).dashboards.length, 200],
    ['flows', async () => (await client.listFlows()).length, 300],
    ['coding runs', async () => (await client.listCodingRuns()).length, 1000],
    ['invoice cases', async () => (await client.listInvoiceDeskCases([])).cases.length, 500],
    ['Mind sessions', async () => (await client.mindSessions(100)).length, 100],
    ['Mind entities', async () => (await client.mindEntities(500)).nodes.length, 500],
  ])('lists its %s', async (_what, count, expected) => {
    expect(await count()).toBe(expected);
  });

  it("keeps the week's apart: five of each", async () => {
    const week = new FakeBridgeClient(dataOf('week'));
    expect((await week.listDashboards()).dashboards.length).toBe(5);
    expect((await week.listCodingRuns()).length).toBe(5);
  });
});
