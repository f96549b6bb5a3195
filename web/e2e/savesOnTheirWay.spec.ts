import { type Page } from '@playwright/test';
import { RELEASE, release, saveAndLeave, type LeftView } from './support/leftView';
import { failOnPageErrors } from './support/pageErrors';
import { showView } from './support/railViews';
import { type StubEngine } from './support/stubEngine';
import { expect, test } from './support/stubTest';

// A save still on its way when the user leaves its view and comes back: the view shows what is
// being saved, never what the engine held before (which its reads still answer), and once the
// engine answered the save it reads again.

failOnPageErrors();

const reads = (engine: StubEngine, target: string) =>
  engine.requests().filter((request) => request.method === 'GET' && request.target.startsWith(target)).length;

interface AreaSave extends LeftView {
  /** The read whose answer the view shows over. */
  read: string;
  /** Shows the view again. */
  show(page: Page): Promise<void>;
  /** Back in the view while the save is on its way. */
  whileSaving(page: Page): Promise<void>;
}

const AREAS: Record<string, AreaSave> = {
  'a dashboard delete: the dashboard is not listed': {
    routes: {
      'GET /api/dashboards': { body: { dashboards: [{ id: 'd1', name: 'Sales' }] } },
      'DELETE /api/dashboards': { status: 204, hold_until: RELEASE },
    },
    read: '/api/dashboards',
    act: async (page) => {
      await showView(page, 'Dashboards');
      await page.getByRole('button', { name: 'Delete Sales' }).click();
    },
    elsewhere: 'Projects',
    show: (page) => showView(page, 'Dashboards'),
    whileSaving: async (page) => {
      await expect(page.getByText('No dashboards yet', { exact: false })).toBeVisible();
      await expect(page.getByRole('button', { name: 'Delete Sales' })).toHaveCount(0);
    },
  },
  "a Mind session's rename: the new title is shown": {
    routes: {
      'GET /api/mind/sessions': {
        body: [{ id: 's1', title: 'Pricing', startedAt: 0, updatedAt: 0, eventCount: 2, pinned: false }],
      },
      'PATCH /api/mind/sessions/s1': { status: 204, hold_until: RELEASE },
    },
    read: '/api/mind/sessions',
    act: async (page) => {
      await showView(page, 'Mind');
      await page.getByRole('button', { name: 'Rename session' }).click();
      await page.getByRole('textbox', { name: 'Rename session' }).fill('Pricing 2027');
      await page.getByRole('textbox', { name: 'Rename session' }).press('Enter');
    },
    elsewhere: 'Dashboards',
    show: (page) => showView(page, 'Mind'),
    whileSaving: async (page) => {
      await expect(page.getByRole('button', { name: /Pricing 2027/ })).toBeVisible();
      await expect(page.getByText('Pricing', { exact: true })).toHaveCount(0);
    },
  },
  "a project's creation: the form is busy creating it": {
    routes: {
      'GET /api/project/list': { body: { projects: [] } },
      'POST /api/project/create': {
        body: { id: 'p1', name: 'Clean Core RFC', path: '/home/u/projects/clean-core' },
        hold_until: RELEASE,
      },
    },
    read: '/api/project/list',
    act: async (page) => {
      await showView(page, 'Projects');
      await page.getByLabel('New project name').fill('Clean Core RFC');
      await page.getByRole('button', { name: 'Create project' }).click();
    },
    elsewhere: 'Dashboards',
    show: (page) => showView(page, 'Projects'),
    whileSaving: async (page) => {
      await expect(page.getByLabel('New project name')).toHaveValue('Clean Core RFC');
      await expect(page.getByRole('button', { name: 'Creating…' })).toBeDisabled();
    },
  },
};

test.describe('a save still on its way when the user comes back', () => {
  for (const [what, area] of Object.entries(AREAS)) {
    test(what, async ({ page, stubEngine }) => {
      const engine = await saveAndLeave(page, stubEngine, area);
      const before = reads(engine, area.read);
      await area.show(page);
      // The view shown again has read what the engine held before the save.
      await expect.poll(() => reads(engine, area.read)).toBeGreaterThan(before);
      await area.whileSaving(page);
      const answered = reads(engine, area.read);
      await release(engine);
      await expect.poll(() => reads(engine, area.read)).toBeGreaterThan(answered);
    });
  }
});
