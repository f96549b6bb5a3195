import { expect, test, type Page } from '@playwright/test';
import { freePort, HEALTHY_ENGINE, startStubEngine, waitUntilListening, type StubEngine } from './support/stubEngine';

// The built bundle against the stub engine: the page is pointed at it through __ORVIA_BRIDGE__.

let engine: StubEngine | undefined;

test.afterEach(() => {
  engine?.stop();
  engine = undefined;
});

async function openAgainst(page: Page, base: string) {
  await page.addInitScript((address) => {
    (window as unknown as Record<string, unknown>).__ORVIA_BRIDGE__ = address;
  }, base);
  await page.goto('/');
  // This build has no hosted sign-in: the login screen offers only to continue.
  await page.getByRole('button', { name: 'Continue without account' }).click();
}

const stateRequests = (stub: StubEngine) =>
  stub.requests().filter((r) => r.method === 'GET' && r.target === '/api/state');
const socketRequests = (stub: StubEngine) => stub.requests().filter((r) => r.target === '/ws');

test('a state answered 500 is reported after one request, over one live socket', async ({ page }) => {
  engine = await startStubEngine({ ...HEALTHY_ENGINE, '/api/state': { status: 500, body: { error: 'boom' } } });
  await waitUntilListening(engine);
  await page.clock.install();
  await openAgainst(page, engine.base);
  await expect(page.getByRole('alert').filter({ hasText: 'failed to load state: ' })).toHaveText(
    'failed to load state: state: 500',
  );
  // A status failure is never retried, however long the page stays: a minute of the page's timers
  // runs, then a request the page sends after them is answered.
  await page.clock.runFor(60_000);
  await page.evaluate((url) => fetch(url).then(() => undefined), `${engine.base}/api/after`);
  expect(stateRequests(engine)).toHaveLength(1);
  expect(socketRequests(engine)).toHaveLength(1);
});

test('an engine that starts listening after the first attempt is reached by a retry without a banner', async ({
  page,
}) => {
  // The clock stands from the start, so the retries wait for the engine however long it takes to
  // start on this machine.
  await page.clock.install();
  await page.clock.pauseAt(Date.now() + 60_000);
  const port = await freePort();
  const refused = page.waitForEvent('requestfailed', (request) => new URL(request.url()).pathname === '/api/state');
  await openAgainst(page, `http://127.0.0.1:${port}`);
  await refused;
  engine = await startStubEngine(HEALTHY_ENGINE, { port });
  await waitUntilListening(engine);
  await page.clock.resume();
  await expect(page.getByRole('button', { name: 'Engine ready. Open diagnostics.' })).toBeVisible();
  await expect(page.locator('.app-shell')).toHaveAttribute('data-engine', 'ready');
  await expect(page.getByText(/failed to load state/)).toHaveCount(0);
  expect(stateRequests(engine)).toHaveLength(1);
});
