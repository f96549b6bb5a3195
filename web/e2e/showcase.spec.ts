import { expect, test, type Locator, type Page } from '@playwright/test';
import { failOnPageErrors } from './support/pageErrors';

// Every view of `?demo` opens on the showcase's data: each count in the view that shows it.

failOnPageErrors();

async function openView(page: Page, view: string) {
  await page.goto('/?demo');
  await expect(page.getByRole('region', { name: 'Workspaces and chats' })).toBeVisible();
  await page.getByRole('navigation', { name: 'Main' }).getByRole('button', { name: view, exact: true }).click();
}

async function openSettingsSection(page: Page, section: string) {
  await openView(page, 'Settings');
  await page
    .getByRole('navigation', { name: 'Settings sections' })
    .getByRole('button', { name: new RegExp(`^${section}`) })
    .click();
  return page.locator('.settings-panel:not([hidden])');
}

async function openMindTab(page: Page, tab: string) {
  await openView(page, 'Mind');
  await page.getByRole('tablist', { name: 'Mind sections' }).getByRole('tab', { name: tab, exact: true }).click();
  return page.getByRole('tabpanel', { name: tab });
}

const items = (list: Locator) => list.getByRole('listitem');

const COUNTS: { name: string; count: (page: Page) => Promise<void> }[] = [
  {
    name: '4 connectors',
    count: async (page) => {
      await openView(page, 'Connectors');
      await expect(items(page.getByRole('region', { name: 'Connector list' }))).toHaveCount(4);
    },
  },
  {
    name: '3 OData services, 1 exposed',
    count: async (page) => {
      const panel = await openSettingsSection(page, 'OData');
      await expect(panel.getByRole('checkbox', { name: /^Expose / })).toHaveCount(3);
      await expect(panel.getByRole('checkbox', { name: /^Expose /, checked: true })).toHaveCount(1);
    },
  },
  {
    name: 'a Mind graph of 30 nodes and 49 links',
    count: async (page) => {
      const graph = await openMindTab(page, 'Graph');
      await expect(graph.getByText('30 nodes · 49 links')).toBeVisible();
    },
  },
  {
    name: '3 Mind sessions',
    count: async (page) => {
      const memories = await openMindTab(page, 'Memories');
      await expect(items(memories.getByRole('list', { name: 'Sessions' }))).toHaveCount(3);
    },
  },
  {
    name: '2 library documents',
    count: async (page) => {
      const library = await openMindTab(page, 'Library');
      await expect(items(library.getByRole('list', { name: 'Documents' }))).toHaveCount(2);
    },
  },
  {
    name: '2 session notes',
    count: async (page) => {
      await page.goto('/?demo');
      const notes = page.getByRole('complementary', { name: 'Session notes' });
      await expect(notes.getByRole('button', { name: 'Session notes (2)' })).toBeVisible();
    },
  },
  {
    name: '2 dashboards',
    count: async (page) => {
      await openView(page, 'Dashboards');
      await expect(items(page.getByRole('region', { name: 'Dashboards list' }).getByRole('list'))).toHaveCount(2);
    },
  },
  {
    name: '1 flow',
    count: async (page) => {
      await openView(page, 'Flow');
      await expect(items(page.getByRole('main').getByRole('complementary').getByRole('list'))).toHaveCount(1);
    },
  },
  {
    name: '2 projects',
    count: async (page) => {
      await openView(page, 'Projects');
      await expect(page.getByRole('main').getByRole('button', { name: /\/tmp\/orvia-projects\// })).toHaveCount(2);
    },
  },
  {
    name: '3 invoice cases',
    count: async (page) => {
      await openView(page, 'Invoice Desk');
      await expect(page.getByRole('region', { name: 'Invoice cases' })).toContainText('3 cases ·');
    },
  },
  {
    name: '3 listed coding runs',
    count: async (page) => {
      await page.goto('/?demo');
      await page.getByRole('button', { name: /open logs$/i }).click();
      const runs = page.getByRole('dialog', { name: 'Run logs' }).getByRole('navigation', { name: 'Runs' });
      await expect(runs.getByRole('button', { name: /^Open run / })).toHaveCount(3);
    },
  },
];

for (const { name, count } of COUNTS) {
  test(`the showcase shows ${name}`, async ({ page }) => {
    await count(page);
  });
}
