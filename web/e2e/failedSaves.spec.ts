import { type Page } from '@playwright/test';
import { stopClock } from './support/clock';
import { enterWithoutAccount } from './support/enterPage';
import { RELEASE, release, saveAndLeave, type LeftView } from './support/leftView';
import { failOnPageErrors } from './support/pageErrors';
import { rail, showView } from './support/railViews';
import { HEALTHY_ENGINE, type StubEngine } from './support/stubEngine';
import { expect, test } from './support/stubTest';

// Every view's save and delete, refused by the engine after the user left the view: the failure
// shows where the user is, and a working copy the save wrote shows again when they come back.

failOnPageErrors();

/** The engine's refusal, held until the test has left the view. */
const refused = { status: 500, body: { error: 'disk full' }, hold_until: RELEASE };

const mindTab = async (page: Page, name: string) => {
  await showView(page, 'Mind');
  await page.getByRole('tablist', { name: 'Mind sections' }).getByRole('tab', { name, exact: true }).click();
};

const feedbackDialog = (page: Page) => page.getByRole('dialog', { name: 'Send feedback' });
const openFeedback = async (page: Page) => {
  await page.locator('.readiness-badge').click();
  await page.getByRole('dialog', { name: 'system status' }).getByRole('button', { name: 'Send feedback…' }).click();
};

const PROJECT = { id: 'p1', name: 'Clean Core RFC', path: '/home/u/projects/clean-core' };

interface AreaSave extends LeftView {
  toast: string;
  /** Back in the view: the working copy is there again, marked unsaved. */
  back?(page: Page, toast: string): Promise<void>;
}

const AREA_SAVES: Record<string, AreaSave> = {
  'a dashboard delete': {
    routes: {
      'GET /api/dashboards': { body: { dashboards: [{ id: 'd1', name: 'Sales' }] } },
      'DELETE /api/dashboards': refused,
    },
    act: async (page) => {
      await showView(page, 'Dashboards');
      await page.getByRole('button', { name: 'Delete Sales' }).click();
    },
    elsewhere: 'Projects',
    toast: 'Dashboard “Sales” not deleted: disk full',
  },
  "a project's creation": {
    routes: { 'GET /api/project/list': { body: { projects: [] } }, 'POST /api/project/create': refused },
    act: async (page) => {
      await showView(page, 'Projects');
      await page.getByLabel('New project name').fill('Clean Core RFC');
      await page.getByRole('button', { name: 'Create project' }).click();
    },
    elsewhere: 'Dashboards',
    toast: 'Project “Clean Core RFC” not created: disk full',
    back: async (page, toast) => {
      await showView(page, 'Projects');
      await expect(page.getByLabel('New project name')).toHaveValue('Clean Core RFC');
      await expect(page.locator('.projects-view').getByRole('alert')).toHaveText(toast);
    },
  },
  "a project's spec": {
    routes: {
      'GET /api/project/list': { body: { projects: [PROJECT] } },
      'GET /api/project/spec': { body: { projectId: 'p1', path: PROJECT.path, content: '# Saved spec' } },
      'PUT /api/project/spec': refused,
    },
    act: async (page) => {
      await showView(page, 'Projects');
      await page.getByRole('button', { name: /Clean Core RFC/ }).click();
      await page.getByRole('button', { name: 'Edit' }).click();
      await page.getByLabel('specification editor').fill('# Edited spec');
      await page.getByRole('button', { name: 'Save' }).click();
    },
    elsewhere: 'Dashboards',
    toast: 'Spec not saved: disk full',
    back: async (page, toast) => {
      await showView(page, 'Projects');
      await page.getByRole('button', { name: /Clean Core RFC/ }).click();
      await expect(page.getByLabel('specification editor')).toHaveValue('# Edited spec');
      const spec = page.getByRole('region', { name: 'Specification' });
      await expect(spec.getByRole('alert')).toHaveText(toast);
      // Cancel drops the kept text and shows the saved document.
      await spec.getByRole('button', { name: 'Cancel' }).click();
      await expect(spec.getByRole('heading', { name: 'Saved spec' })).toBeVisible();
    },
  },
  "a flow's publish": {
    routes: { 'GET /api/flows': { body: [] }, 'POST /api/flows': refused },
    act: async (page) => {
      await showView(page, 'Flow');
      await page.getByRole('button', { name: '+ New Flow' }).click();
      await page.getByRole('button', { name: 'Publish v1' }).click();
    },
    elsewhere: 'Dashboards',
    toast: 'Flow “New Flow” not published: disk full',
    back: async (page, toast) => {
      await showView(page, 'Flow');
      await expect(page.getByRole('heading', { name: 'New Flow' })).toBeVisible();
      await expect(page.getByRole('button', { name: 'Publish v1' })).toBeEnabled();
      await expect(page.locator('.flow-detail').getByRole('alert')).toHaveText(toast);
    },
  },
  "a library document's delete": {
    routes: {
      'GET /api/doclib': {
        body: [
          {
            id: 'doc1',
            name: 'Guide.pdf',
            kind: 'pdf',
            bytes: 10,
            sha256: 'x',
            chunks: 3,
            status: 'ready',
            ingestedAt: Date.UTC(2026, 0, 1),
          },
        ],
      },
      'DELETE /api/doclib/item/doc1': refused,
    },
    act: async (page) => {
      await mindTab(page, 'Library');
      await page.getByRole('button', { name: 'Delete Guide.pdf' }).click();
      await page.getByRole('dialog').getByRole('button', { name: 'Delete' }).click();
    },
    elsewhere: 'Dashboards',
    // The library's failures carry the operation and status, not the engine's text.
    toast: 'Document “Guide.pdf” not deleted: doclib delete: 500',
  },
  "a Mind session's forgetting": {
    routes: {
      'GET /api/mind/sessions': {
        body: [{ id: 's1', title: 'Pricing', startedAt: 0, updatedAt: 0, eventCount: 2, pinned: false }],
      },
      'DELETE /api/mind/sessions/s1': refused,
    },
    act: async (page) => {
      await mindTab(page, 'Memories');
      await page.getByRole('button', { name: 'Forget session' }).click();
      await page.getByRole('dialog').getByRole('button', { name: 'Forget' }).click();
    },
    elsewhere: 'Dashboards',
    toast: 'Session not forgotten: disk full',
  },
  "a session note's delete": {
    routes: {
      'GET /api/session-notes': { body: { notes: [{ name: 'plan', summary: 'First line' }] } },
      'GET /api/session-note': { body: { name: 'plan', content: 'The plan.' } },
      'DELETE /api/session-note': refused,
    },
    act: async (page) => {
      await page.getByRole('button', { name: 'Session notes (1)' }).click();
      await page.getByRole('button', { name: /plan/ }).click();
      await page.getByRole('button', { name: 'Delete note' }).click();
      await page.getByRole('button', { name: 'Confirm delete' }).click();
    },
    elsewhere: 'Dashboards',
    toast: 'Note “plan” not deleted: delete session note: 500',
  },
  "a build run's start": {
    routes: { 'POST /api/build-runs': refused },
    act: async (page) => {
      await showView(page, 'Build');
      await page.getByRole('button', { name: 'Start Build' }).click();
    },
    elsewhere: 'Dashboards',
    toast: 'Build run not started: disk full',
  },
  'an invoice case action': {
    routes: {
      'GET /api/invoicedesk/cases': {
        body: { cases: [{ caseId: 'c1', intakeCaseId: 'i1', state: 'captured', vendor: 'ACME' }] },
      },
      'GET /api/invoicedesk/kpis': { body: { total: 1, byState: { captured: 1 } } },
      'GET /api/invoicedesk/case': {
        body: { case: { caseId: 'c1', intakeCaseId: 'i1', state: 'captured', vendor: 'ACME' } },
      },
      'POST /api/invoicedesk/run': refused,
    },
    act: async (page) => {
      await showView(page, 'Invoice Desk');
      await page.getByRole('button', { name: /ACME/ }).click();
      await page.getByRole('button', { name: 'Extract' }).click();
    },
    elsewhere: 'Dashboards',
    toast: '“Extract” not done for invoice case c1: disk full',
  },
  "a feedback's sending, the dialog closed meanwhile": {
    routes: { 'POST /api/feedback': refused },
    act: async (page) => {
      await openFeedback(page);
      await feedbackDialog(page).getByLabel('Message').fill('The rail is too narrow');
      await feedbackDialog(page).getByRole('button', { name: 'Save locally' }).click();
      await expect(feedbackDialog(page).getByRole('button', { name: 'Sending…' })).toBeVisible();
      await feedbackDialog(page).getByRole('button', { name: 'close feedback' }).click();
      await expect(feedbackDialog(page)).toHaveCount(0);
    },
    elsewhere: 'Dashboards',
    toast: 'Feedback not sent: feedback: 500',
    back: async (page, toast) => {
      await openFeedback(page);
      await expect(feedbackDialog(page).getByLabel('Message')).toHaveValue('The rail is too narrow');
      await expect(feedbackDialog(page).getByRole('alert')).toHaveText(toast);
    },
  },
};

test.describe('a save refused after the user left its view', () => {
  for (const [what, area] of Object.entries(AREA_SAVES)) {
    test(`shows ${what} failing where the user is`, async ({ page, stubEngine }) => {
      const engine = await saveAndLeave(page, stubEngine, area);
      await release(engine);
      const notifications = page.getByRole('region', { name: 'Notifications' });
      await expect(notifications.getByText(area.toast, { exact: true })).toBeVisible();
      await area.back?.(page, area.toast);
    });
  }
});

test('a refused “Back to project list” says so, and the chat stays linked as the engine has it', async ({
  page,
  stubEngine,
}) => {
  const engine = await stubEngine({
    ...HEALTHY_ENGINE,
    'GET /api/project/active': { body: { projectId: 'p1' } },
    'GET /api/project/list': { body: { projects: [PROJECT] } },
    'GET /api/project/spec': { body: { projectId: 'p1', path: PROJECT.path, content: '# Saved spec' } },
    'PUT /api/project/active': { status: 500, body: { error: 'project store locked' } },
  });
  await enterWithoutAccount(page);
  const pane = page.getByRole('complementary', { name: 'Build' });
  await pane.getByRole('button', { name: 'Back to project list' }).click();
  await expect(
    page
      .getByRole('region', { name: 'Notifications' })
      .getByText('Project not unlinked from the chat: project store locked', { exact: true }),
  ).toBeVisible();
  await expect(pane.getByRole('button', { name: 'Back to project list' })).toBeVisible();
  await expect(pane.getByRole('heading', { name: 'Build mode' })).toHaveCount(0);
  expect(engine.bodies('PUT', '/api/project/active').map((body) => JSON.parse(body) as unknown)).toEqual([
    { chatId: 'chat-a', projectId: '' },
  ]);
});

test('a run the engine refuses to delete says so in a toast, and the drawer shows the run still there', async ({
  page,
  stubEngine,
}) => {
  await stubEngine({
    ...HEALTHY_ENGINE,
    '/api/coding-runs': { body: [{ runId: 'run-done', phase: 'done', status: 'completed' }] },
    'DELETE /api/coding-runs/run-done': { status: 500, body: { error: 'run store locked' } },
  });
  await enterWithoutAccount(page);
  await page.getByRole('button', { name: /open logs/ }).click();
  const drawer = page.getByRole('dialog', { name: 'Run logs' });
  const row = drawer.getByRole('listitem').filter({ has: page.getByLabel('Open run run-done') });
  await row.getByRole('button', { name: 'Run actions' }).click();
  await row.getByRole('menuitem', { name: 'Delete' }).click();
  await page
    .getByRole('alertdialog')
    .or(page.getByRole('dialog', { name: 'Delete run?' }))
    .getByRole('button', { name: 'Delete' })
    .click();
  await expect(
    page.getByRole('region', { name: 'Notifications' }).getByText('Run not deleted: run store locked', { exact: true }),
  ).toBeVisible();
  await expect(drawer.getByRole('button', { name: 'Open run run-done' })).toBeVisible();
});

test('a budget answer the engine refuses says so, and the card asks again', async ({ page, openOnStub }) => {
  const engine = await openOnStub({
    // The run waits at its budget until it is answered; here it never is.
    'POST /api/chat': {
      sse: [
        { event: 'meta', data: { personaId: 'reader', scope: 's', model: 'gpt-4o-mini' } },
        { event: 'budget_pause', data: { pauseId: 'p1', stepsUsed: 8 } },
        { event: 'done', data: { text: 'Done.', steps: 16 }, after: 'POST /test/never' },
      ],
    },
    'POST /api/budget-pauses': { status: 500, body: { error: 'disk full' } },
  });
  const composer = page.getByRole('textbox', { name: 'Message the assistant' });
  await composer.fill('List the company codes');
  await composer.press('Enter');
  const pause = page
    .getByRole('list', { name: 'Chat transcript' })
    .getByRole('group', { name: 'Step budget exhausted — continue?' });
  await pause.getByRole('button', { name: 'Continue' }).click();
  const notifications = page.getByRole('region', { name: 'Notifications' });
  await expect(notifications.getByText('Budget answer not sent: resolve budget pause: 500')).toBeVisible();
  await expect(pause.getByRole('button', { name: 'Continue' })).toBeEnabled();
  expect(engine.bodies('POST', '/api/budget-pauses')).toHaveLength(1);
});

test("a flow run's budget answer the engine refuses says so, and the banner asks again", async ({
  page,
  stubEngine,
}) => {
  const engine = await stubEngine({
    ...HEALTHY_ENGINE,
    '/ws': {
      messages: [
        {
          kind: 'flow-budget-pause',
          budgetPause: { pauseId: 'fp-1', runId: 'run-9', flowName: 'Nightly sync', dim: 'tokens' },
        },
      ],
    },
    'POST /api/budget-pauses': { status: 500, body: { error: 'disk full' } },
  });
  await enterWithoutAccount(page);
  const banner = page.getByRole('alertdialog', { name: 'Flow run tokens budget exhausted — continue?' });
  await banner.getByRole('button', { name: 'Continue' }).click();
  await expect(banner.getByRole('alert')).toHaveText('Budget answer not sent: resolve budget pause: 500');
  await expect(banner.getByRole('button', { name: 'Continue' })).toBeEnabled();
  expect(engine.bodies('POST', '/api/budget-pauses')).toHaveLength(1);
});

// A spec save still on its way when the user leaves and comes back: the panel shows the text
// being saved, never the older one a read answers meanwhile; one that never answers shows a sign
// and fails at its time limit like any refused save.
const SPEC_ON_ITS_WAY = {
  'GET /api/project/list': { body: { projects: [PROJECT] } },
  'GET /api/project/spec': { body: { projectId: 'p1', path: PROJECT.path, content: '# Saved spec' } },
};
const specRegion = (page: Page) => page.getByRole('region', { name: 'Specification' });
async function saveSpecAndComeBack(page: Page, engine: StubEngine) {
  await showView(page, 'Projects');
  await page.getByRole('button', { name: /Clean Core RFC/ }).click();
  await page.getByRole('button', { name: 'Edit' }).click();
  await page.getByLabel('specification editor').fill('# Edited spec');
  await page.getByRole('button', { name: 'Save' }).click();
  await expect.poll(() => engine.bodies('PUT', '/api/project/spec').length).toBe(1);
  await showView(page, 'Dashboards');
  await showView(page, 'Projects');
  await page.getByRole('button', { name: /Clean Core RFC/ }).click();
}

test.describe('a spec save still on its way when the user comes back', () => {
  for (const [name, putRoute, after] of [
    [
      'is shown, and its answer marks it saved',
      {
        body: { projectId: 'p1', path: PROJECT.path, content: '# Edited spec' },
        hold_until: RELEASE,
      },
      async (page: Page, engine: StubEngine) => {
        await expect(specRegion(page).getByRole('heading', { name: 'Edited spec' })).toBeVisible();
        await release(engine);
        await expect(specRegion(page).getByRole('status')).toHaveText('Saved');
        await specRegion(page).getByRole('button', { name: 'Edit' }).click();
        await expect(page.getByLabel('specification editor')).toHaveValue('# Edited spec');
      },
    ],
    [
      'that never answers shows a sign after 10 s and fails after 30 s',
      { body: {}, hold_until: 'POST /test/never' },
      async (page: Page) => {
        await expect(specRegion(page).getByRole('heading', { name: 'Edited spec' })).toBeVisible();
        const notifications = page.getByRole('region', { name: 'Notifications' });
        await page.clock.runFor(10_000);
        await expect(notifications.getByText('Spec not saved yet — waiting for the engine')).toBeVisible();
        await page.clock.runFor(20_000);
        await expect(page.getByLabel('specification editor')).toHaveValue('# Edited spec');
        await expect(specRegion(page).getByRole('alert')).toHaveText(
          'Spec not saved: the engine did not answer in time',
        );
        await expect(notifications.getByText('Spec not saved yet — waiting for the engine')).toHaveCount(0);
      },
    ],
  ] as const) {
    test(name, async ({ page, stubEngine }) => {
      const engine = await stubEngine({ ...HEALTHY_ENGINE, ...SPEC_ON_ITS_WAY, 'PUT /api/project/spec': putRoute });
      await page.clock.install();
      await enterWithoutAccount(page);
      await expect(rail(page)).toBeVisible();
      await stopClock(page);
      await saveSpecAndComeBack(page, engine);
      await after(page, engine);
    });
  }
});
