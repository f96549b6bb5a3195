import { stepUntil, stopClock } from './support/clock';
import { enterWithoutAccount } from './support/enterPage';
import { CLOUD_PROVIDER, HEALTHY_ENGINE, type StubEngine, type StubRoutes } from './support/stubEngine';
import { expect, test, type StartStubEngine } from './support/stubTest';
import type { Page } from '@playwright/test';

// The engine never answers the first settings write (a Save in Settings); it stores every later
// one when it answers it. What the user changed meanwhile is neither lost nor shown as saved.

const SETTINGS = {
  providers: [{ ...CLOUD_PROVIDER, apiKey: 'sk-••••abcd' }],
  activeProviderId: 'p',
  ui: { theme: 'paper-ink', legalAcknowledgedAt: '2026-01-01T00:00:00.000Z' },
};

const FIRST_WRITE_HANGS: StubRoutes = {
  ...HEALTHY_ENGINE,
  'GET /api/settings': { body: SETTINGS, store: 'settings' },
  'PUT /api/settings': { hold_until: 'GET /test/never', then: { store: 'settings' } },
  'PUT /api/chats': { status: 204, store: 'chats' },
};

interface Saved {
  ui: { theme?: string; sidebarCollapsed?: boolean };
}

const rail = (page: Page, name: string) => page.getByRole('navigation').getByRole('button', { name, exact: true });
const nav = (page: Page, section: string) =>
  page.getByRole('navigation', { name: 'Settings sections' }).getByRole('button', { name: new RegExp(`^${section}`) });
const writes = (engine: StubEngine) => engine.bodies('PUT', '/api/settings').map((body) => JSON.parse(body) as Saved);

/** Chooses the carbon theme in Settings and saves (the write that hangs), then collapses the rail elsewhere. */
async function saveThatHangsThenCollapse(page: Page, stubEngine: StartStubEngine): Promise<StubEngine> {
  const engine = await stubEngine(FIRST_WRITE_HANGS);
  await page.clock.install();
  await enterWithoutAccount(page);
  await rail(page, 'Settings').click();
  await expect(nav(page, 'Appearance')).toBeVisible();
  await stopClock(page);
  await nav(page, 'Appearance').click();
  await page.getByLabel('Theme').selectOption('carbon');
  await page.getByRole('button', { name: 'Save changes' }).click();
  await expect.poll(() => writes(engine).length).toBe(1);
  await rail(page, 'Skills').click();
  await page.getByRole('button', { name: 'Collapse sidebar' }).click();
  return engine;
}

test('after the time limit the rail collapse made behind a hung Save reaches the engine, with the Save', async ({
  page,
  stubEngine,
}) => {
  const ended: string[] = [];
  page.on('requestfailed', (request) => {
    if (request.method() === 'PUT' && new URL(request.url()).pathname === '/api/settings') ended.push(request.url());
  });
  const engine = await saveThatHangsThenCollapse(page, stubEngine);
  await expect(page.getByRole('button', { name: 'Expand sidebar' })).toBeVisible();
  // 30 s on the page's clock give the Save up; it is built again and sent, then the collapse.
  await stepUntil(
    page,
    () => writes(engine).some((saved) => saved.ui.sidebarCollapsed === true),
    'the collapse is sent',
    5000,
  );
  expect(writes(engine).at(-1)?.ui).toMatchObject({ theme: 'carbon', sidebarCollapsed: true });
  // The Save given up was ended: it holds none of the browser's few connections to the engine.
  expect(ended).toHaveLength(1);
  const stored = (await (await fetch(`${engine.base}/api/settings`)).json()) as Saved;
  expect(stored.ui).toMatchObject({ theme: 'carbon', sidebarCollapsed: true });
  await expect(page.getByRole('status').filter({ hasText: 'Settings not saved yet — retrying' })).toHaveCount(0);
});

test('Settings reopened while its Save hangs shows the saved value as not stored yet', async ({ page, stubEngine }) => {
  await saveThatHangsThenCollapse(page, stubEngine);
  await rail(page, 'Settings').click();
  await nav(page, 'Appearance').click();
  await expect(page.getByLabel('Theme')).toHaveValue('carbon');
  await expect(nav(page, 'Appearance').getByRole('img', { name: 'unsaved changes' })).toBeVisible();
  await expect(page.getByText('Unsaved changes')).toBeVisible();
  await expect(page.getByText('No pending changes')).toHaveCount(0);
  // Once the Save is stored at its second try, nothing is pending and the value stays.
  const nothingPending = async () =>
    (await page.locator('.settings-save-status').textContent()) === 'No pending changes';
  await stepUntil(page, nothingPending, 'nothing is pending', 5000);
  await expect(page.getByLabel('Theme')).toHaveValue('carbon');
  await expect(nav(page, 'Appearance').getByRole('img', { name: 'unsaved changes' })).toHaveCount(0);
});
