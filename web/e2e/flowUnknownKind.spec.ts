import { failOnPageErrors } from './support/pageErrors';
import { HEALTHY_ENGINE } from './support/stubEngine';
import { expect, test } from './support/stubTest';

// A published flow from the engine that holds a node of a kind this interface does not know.

failOnPageErrors();

const FLOW = {
  id: 'flow-hook',
  name: 'Hooked Briefing',
  version: 1,
  nodes: [
    { id: 't', kind: 'schedule-trigger', config: { cron: '0 9 * * *' }, position: { x: 0, y: 0 } },
    { id: 'a', kind: 'ai', config: { text: 'Summarise the jobs.' }, position: { x: 220, y: 0 } },
    { id: 'landscape-1', kind: 'landscape', config: { catalogID: '$ZDEMO' }, position: { x: 440, y: 0 } },
    { id: 'hook-1', kind: 'webhook', config: {}, position: { x: 660, y: 0 } },
    { id: 'r', kind: 'visualization', config: { vizMode: 'generate' }, position: { x: 880, y: 0 } },
  ],
  edges: [
    { source: 't', target: 'a' },
    { source: 'a', target: 'landscape-1' },
    { source: 'landscape-1', target: 'hook-1' },
    { source: 'hook-1', target: 'r' },
  ],
};

test('a node of an unknown kind is drawn with its kind, id, issue line and handles; ids stay whole', async ({
  page,
  stubEngine,
}) => {
  await stubEngine({
    ...HEALTHY_ENGINE,
    '/api/settings': { body: { ui: { legalAcknowledgedAt: '2026-01-01T00:00:00.000Z' } } },
    '/api/flows': { body: [FLOW] },
  });
  await page.setViewportSize({ width: 1400, height: 900 });
  await page.goto('/');
  await page.getByRole('button', { name: 'Continue without account' }).click();
  await page.getByRole('navigation', { name: 'Main' }).getByRole('button', { name: 'Flow', exact: true }).click();
  await page.getByRole('button', { name: /^Hooked Briefing/ }).click();
  await page.getByRole('button', { name: 'Edit', exact: true }).click();

  const hook = page.getByRole('group', { name: 'webhook hook-1', exact: true });
  await expect(hook).toBeVisible();
  await expect(hook.locator('.flow-node-label')).toHaveText('webhook');
  await expect(hook.locator('.flow-node-id')).toHaveText('hook-1');
  await expect(hook).toContainText('⚠ 1 issue');
  const wrapper = page.locator('.react-flow__node[data-id="hook-1"]');
  await expect(wrapper.locator('.react-flow__handle')).toHaveCount(2);
  await expect(page.locator('.react-flow__edge')).toHaveCount(4);

  const ids = page.locator('.flow-node-id');
  await expect(ids).toHaveCount(5);
  const lines = await ids.evaluateAll((all) =>
    all.map((id) => id.getBoundingClientRect().height / parseFloat(getComputedStyle(id).lineHeight)),
  );
  for (const height of lines) expect(height).toBeLessThan(1.5);
});
