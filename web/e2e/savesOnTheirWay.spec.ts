import { type Page } from '@playwright/test';
import { RELEASE, release, saveAndLeave, type LeftView } from './support/leftView';
import { failOnPageErrors } from './support/pageErrors';
import { showView } from './support/railViews';
import { storedTree, WITH_PROVIDER, type StubEngine } from './support/stubEngine';
import { expect, test } from './support/stubTest';

// A save still on its way when the user leaves its view and comes back: the view shows what is
// being saved, never what the engine held before (which its reads still answer), and once the
// engine answered the save it reads again.

failOnPageErrors();

const PROJECT = { id: 'p1', name: 'Clean Core RFC', path: '/home/u/projects/clean-core' };
/** A chat of the project whose last reply proposes a file. */
const PROPOSING = [
  { role: 'user', content: 'Write the class' },
  { role: 'assistant', content: 'Here it is.\n\n```code file="src/zcl_a.abap"\nCLASS a.\n```' },
];

const proposedFiles = (page: Page) => page.getByRole('region', { name: 'Specification' }).locator('.spec-files');
const buildPane = (page: Page) => page.getByRole('complementary', { name: 'Build' });
const modelRow = (page: Page) => page.getByRole('row', { name: /GLM OCR/ });
const reads = (engine: StubEngine, target: string) =>
  engine.requests().filter((request) => request.method === 'GET' && request.target.startsWith(target)).length;

interface AreaSave extends LeftView {
  /** The read whose answer the view shows over. */
  read: string;
  /** Once the engine answered the save: the read made again, or, where no read shows it, what is shown. */
  after?: (page: Page) => Promise<void>;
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
  "a proposed file's save: the file shows as being saved": {
    routes: {
      'GET /api/project/active': { body: { projectId: 'p1' } },
      'GET /api/project/list': { body: { projects: [PROJECT] } },
      'GET /api/project/spec': { body: { projectId: 'p1', path: PROJECT.path, content: '# Saved spec' } },
      '/api/chats': {
        store: 'chats',
        body: storedTree([{ id: 'chat-a', title: 'RFC', turns: PROPOSING }]),
      },
      'PUT /api/project/file': {
        body: { projectId: 'p1', path: 'src/zcl_a.abap', content: 'CLASS a.' },
        hold_until: RELEASE,
      },
    },
    read: '/api/project/spec',
    act: async (page) => {
      await proposedFiles(page).getByRole('button', { name: 'Save' }).click();
    },
    elsewhere: 'Dashboards',
    show: (page) => page.locator('.brand').click(),
    whileSaving: async (page) => {
      await expect(proposedFiles(page).getByRole('button', { name: 'Saving…' })).toBeDisabled();
    },
    after: (page) => expect(proposedFiles(page).getByRole('button', { name: 'Save' })).toBeEnabled(),
  },
  'a project picked for the chat: the Build pane shows it': {
    routes: {
      'GET /api/project/list': { body: { projects: [PROJECT] } },
      'GET /api/project/active': { body: {} },
      'GET /api/project/spec': { body: { projectId: 'p1', path: PROJECT.path, content: '# Saved spec' } },
      'PUT /api/project/active': { body: { chatId: 'chat-a', projectId: 'p1' }, hold_until: RELEASE },
    },
    read: '/api/project/active',
    act: async (page) => {
      await page.getByTitle('Build mode — spec-driven development').click();
      await buildPane(page)
        .getByRole('button', { name: /Clean Core RFC/ })
        .click();
    },
    elsewhere: 'Dashboards',
    show: (page) => page.locator('.brand').click(),
    whileSaving: async (page) => {
      await expect(buildPane(page).getByRole('button', { name: 'Back to project list' })).toBeVisible();
      await expect(buildPane(page).getByRole('heading', { name: 'Build mode' })).toHaveCount(0);
    },
  },
  'a local model delete: the model shows as being removed': {
    routes: {
      '/api/settings': {
        body: {
          ...(WITH_PROVIDER['/api/settings'].body as object),
          models: [{ id: 'mdl', name: 'GLM OCR', url: 'glm-ocr', ref: 'glm-ocr', type: 'ocr', engine: 'ollama' }],
        },
      },
      'GET /api/models/installed': { body: { ok: true, available: true, models: [{ name: 'glm-ocr' }] } },
      'POST /api/models/delete': { status: 204, hold_until: RELEASE },
    },
    read: '/api/models/installed',
    act: async (page) => {
      await showView(page, 'Settings');
      await page
        .getByRole('navigation', { name: 'Settings sections' })
        .getByRole('button', { name: /^Models/ })
        .click();
      await modelRow(page).getByRole('button', { name: 'Delete' }).click();
      await modelRow(page).getByRole('button', { name: 'Confirm delete' }).click();
    },
    elsewhere: 'Dashboards',
    show: (page) => showView(page, 'Settings'),
    whileSaving: async (page) => {
      await expect(modelRow(page).getByText('Removing…')).toBeVisible();
      await expect(modelRow(page).getByRole('button', { name: 'Delete' })).toBeDisabled();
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
      if (area.after) await area.after(page);
      else await expect.poll(() => reads(engine, area.read)).toBeGreaterThan(answered);
    });
  }
});
