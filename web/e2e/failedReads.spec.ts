import { type Locator, type Page } from '@playwright/test';
import { enterWithoutAccount } from './support/enterPage';
import { failOnPageErrors } from './support/pageErrors';
import { rail, showView } from './support/railViews';
import { HEALTHY_ENGINE, type StubEngine, type StubRoutes } from './support/stubEngine';
import { expect, test } from './support/stubTest';

// Every view's read the engine refuses, or whose connection drops: the failure stands in the
// read's own place with "Try again", which asks the engine again, never as an empty state.

failOnPageErrors();

const refused = { status: 503, body: { error: 'engine busy' } };
const dropped = { drop: true };
const serverError = { status: 500, body: { error: 'internal error' } };

const drawer = (page: Page) => page.getByRole('dialog', { name: 'Run logs' });
const openDrawer = async (page: Page) => {
  await page.locator('.terminal-button').click();
  return drawer(page);
};

const RUN = { runId: 'run-1', phase: 'awaiting-plan-approval', status: 'blocked', updatedAt: '2026-07-20T10:00:00Z' };
const RUN_VIEW = {
  ...RUN,
  projectId: 'default',
  package: {},
  readiness: { ready: true },
  lastSeq: 0,
  plan: {
    schemaVersion: '1',
    packageDigest: 'd1',
    source: 'planner',
    generatedAt: '2026-07-20T10:00:00Z',
    objects: [{ type: 'CLAS', name: 'ZCL_A', package: 'ZPKG' }],
  },
  pendingApproval: { kind: 'plan', requestId: 'req-1', digest: 'd1' },
};
/** Shows the view `name` on the rail; its part `selector` is where the read stands. */
const inView = (name: string, selector: string) => async (page: Page) => {
  await showView(page, name);
  return page.locator(selector);
};

/** The run screen, reached from the drawer's "Open full view". */
const WITH_RUN: StubRoutes = {
  'GET /api/coding-runs': { body: [RUN] },
  'GET /api/coding-runs/run-1': { body: RUN_VIEW },
};
const openRunScreen = async (page: Page) => {
  await (await openDrawer(page)).getByRole('button', { name: 'Open full view' }).click();
  return page.getByRole('group', { name: 'plan approval' });
};

const BUILD_RUN = {
  runId: 'b1',
  projectId: 'default',
  phase: 'spec',
  status: 'active',
  package: { id: 'pkg', projectId: 'default' },
  lastSeq: 0,
  createdAt: '2026-07-20T10:00:00Z',
};

interface FailedRead {
  routes: StubRoutes;
  /** Goes where the read is shown; answers the place the failure must stand in. */
  reach(page: Page): Promise<Locator>;
  failure: string;
  /** The request "Try again" sends again. */
  request: string;
  /** What the empty state said instead. */
  notShown?: string;
}

const DIFF = 'GET /api/coding-runs/run-1/artifacts/diffs/ZCL_A.diff';
const diffRead = (answer: StubRoutes[string]): FailedRead => ({
  routes: { ...WITH_RUN, [DIFF]: answer },
  reach: async (page) => {
    const card = await openRunScreen(page);
    await card.getByRole('button', { name: 'Show diff' }).click();
    return card;
  },
  failure: 'Diff of ZCL_A could not be loaded.',
  request: DIFF,
  notShown: '(no diff available)',
});
const TEST_REPORT = 'GET /api/coding-runs/run-1/artifacts/tests/results.json';
const testReportRead = (answer: StubRoutes[string]): FailedRead => ({
  routes: { ...WITH_RUN, [TEST_REPORT]: answer },
  reach: async (page) => {
    const card = await openRunScreen(page);
    await card.getByRole('button', { name: 'Show test results' }).click();
    return card;
  },
  failure: 'Test results could not be loaded.',
  request: TEST_REPORT,
  notShown: '(no test results yet)',
});

/** The flow editor's pickable lists, each answered well unless a row answers it otherwise. */
const CATALOG: StubRoutes = {
  'GET /api/flows': { body: [] },
  'GET /api/models/installed': { body: { ok: true, available: true, models: [{ name: 'llama3' }] } },
  'GET /api/skills': { body: { skills: [], domains: [], byDomain: {} } },
  'GET /api/agents': { body: { agents: [], categories: [], byCategory: {} } },
  'GET /api/dashboards': { body: { dashboards: [] } },
};
const flowPickerRead = (route: string, answer: StubRoutes[string], failure: string): FailedRead => ({
  routes: { ...CATALOG, [route]: answer },
  reach: async (page) => {
    await showView(page, 'Flow');
    await page.getByRole('button', { name: '+ New Flow' }).click();
    await page.locator('.react-flow__node[data-id="a"]').dblclick();
    return page.getByRole('dialog', { name: 'AI a details' });
  },
  failure,
  request: route,
});

const FAILED_READS: Record<string, FailedRead> = {
  'the flow list answered 500': {
    routes: { ...CATALOG, 'GET /api/flows': serverError },
    reach: inView('Flow', '.flow-master'),
    failure: 'Flows could not be loaded.',
    request: 'GET /api/flows',
    notShown: 'No published flows yet.',
  },
  "a flow's run history": {
    routes: {
      ...CATALOG,
      'GET /api/flows': { body: [{ id: 'f1', name: 'Briefing', version: 1, nodes: [], edges: [] }] },
      'GET /api/flows/runs': refused,
    },
    reach: async (page) => {
      await showView(page, 'Flow');
      await page.getByRole('button', { name: /^Briefing/ }).click();
      return page.locator('.flow-detail');
    },
    failure: 'Runs could not be loaded.',
    request: 'GET /api/flows/runs?id=f1',
    notShown: 'No runs yet.',
  },
  "the flow editor's model list answered 500": flowPickerRead(
    'GET /api/models/installed',
    serverError,
    'Models could not be loaded.',
  ),
  "the flow editor's skill list of the wrong shape": flowPickerRead(
    'GET /api/skills',
    { body: { skills: 'skills', domains: [], byDomain: {} } },
    'Skills could not be loaded.',
  ),
  "the run-log drawer's run list": {
    routes: { 'GET /api/coding-runs': refused },
    reach: async (page) => (await openDrawer(page)).getByRole('navigation', { name: 'Runs' }),
    failure: 'Runs could not be loaded.',
    request: 'GET /api/coding-runs',
    notShown: 'No runs yet',
  },
  "the drawer's “Open full view”": {
    routes: { 'GET /api/coding-runs': { body: [RUN] }, 'GET /api/coding-runs/run-1': refused },
    reach: async (page) => {
      const opened = await openDrawer(page);
      await opened.getByRole('button', { name: 'Open full view' }).click();
      return opened;
    },
    failure: 'Run run-1 could not be opened.',
    request: 'GET /api/coding-runs/run-1',
  },
  "a coding run's diff over a dropped connection": diffRead(dropped),
  "a coding run's diff answered 500": diffRead(serverError),
  "a coding run's test report over a dropped connection": testReportRead(dropped),
  "a coding run's test report answered 500": testReportRead(serverError),
  "a build stage's artifact": {
    routes: {
      'POST /api/build-runs': { body: BUILD_RUN },
      'GET /api/build-runs/b1': { body: BUILD_RUN },
      'GET /api/build-runs/b1/artifacts/brief': refused,
    },
    reach: async (page) => {
      await showView(page, 'Build');
      await page.getByRole('button', { name: 'Start Build' }).click();
      const stage = page.locator('.build-run-stage').filter({ hasText: 'Business request' });
      await stage.getByRole('button', { name: /Business request/ }).click();
      return stage;
    },
    failure: 'The Business request artifact could not be loaded.',
    request: 'GET /api/build-runs/b1/artifacts/brief',
  },
  'the Settings document': {
    routes: { '/api/settings': { ...HEALTHY_ENGINE['/api/settings'], then: refused } },
    reach: async (page) => {
      await rail(page).getByRole('button', { name: 'Settings' }).click();
      return page.locator('.settings-view');
    },
    failure: 'Settings could not be loaded.',
    request: 'GET /api/settings',
    notShown: 'Loading settings…',
  },
  'the skill catalog': {
    routes: { 'GET /api/skills': refused },
    reach: inView('Skills', '.catalog-view'),
    failure: 'Skills could not be loaded.',
    request: 'GET /api/skills',
  },
  'the agent catalog of the wrong shape': {
    routes: { 'GET /api/agents': { body: { agents: 'agents', categories: [], byCategory: {} } } },
    reach: inView('Agents', '.catalog-view'),
    failure: 'Agents could not be loaded.',
    request: 'GET /api/agents',
    notShown: 'No agents packaged yet.',
  },
  'the project list': {
    routes: { 'GET /api/project/list': refused },
    reach: inView('Projects', '.projects-view'),
    failure: 'Projects could not be loaded.',
    request: 'GET /api/project/list',
    notShown: 'No projects yet',
  },
  'the dashboard list': {
    routes: { 'GET /api/dashboards': refused },
    reach: async (page) => {
      await showView(page, 'Dashboards');
      return page.getByRole('region', { name: 'Dashboards list' });
    },
    failure: 'Dashboards could not be loaded.',
    request: 'GET /api/dashboards',
    notShown: 'No dashboards yet',
  },
  "a dashboard's page": {
    routes: {
      'GET /api/dashboards': { body: { dashboards: [{ id: 'd1', name: 'Sales' }] } },
      'GET /api/dashboards/html': refused,
    },
    reach: async (page) => {
      await showView(page, 'Dashboards');
      await page
        .getByRole('button', { name: /^Sales/ })
        .first()
        .click();
      return page.getByRole('region', { name: 'Dashboard preview' });
    },
    failure: 'Sales could not be loaded',
    request: 'GET /api/dashboards/html?id=d1',
  },
};

const asked = (stub: StubEngine, request: string) =>
  stub.requests().filter((seen) => `${seen.method} ${seen.target}` === request).length;

test.describe('a read the engine refuses', () => {
  for (const [what, read] of Object.entries(FAILED_READS)) {
    test(`shows ${what} failing in its place, and asks again on “Try again”`, async ({ page, stubEngine }) => {
      const stub = await stubEngine({ ...HEALTHY_ENGINE, ...read.routes });
      await enterWithoutAccount(page);
      const place = await read.reach(page);
      const failure = place.getByRole('alert').filter({ hasText: read.failure });
      await expect(failure).toBeVisible();
      if (read.notShown) await expect(place.getByText(read.notShown)).toHaveCount(0);
      const before = asked(stub, read.request);
      expect(before).toBeGreaterThan(0);
      await failure.getByRole('button', { name: 'Try again' }).click();
      await expect.poll(() => asked(stub, read.request)).toBeGreaterThan(before);
      await expect(place.getByRole('alert').filter({ hasText: read.failure })).toBeVisible();
    });
  }
});
