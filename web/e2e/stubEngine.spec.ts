import { type Page } from '@playwright/test';
import { forgottenWrites, freePort, HEALTHY_ENGINE, type StubEngine, type StubRoutes } from './support/stubEngine';
import { expect, test } from './support/stubTest';

// The built bundle against the stub engine: the page is pointed at it through __ORVIA_BRIDGE__.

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

test('a state answered 500 is reported after one request, over one live socket', async ({ page, stubEngine }) => {
  const engine = await stubEngine({ ...HEALTHY_ENGINE, '/api/state': { status: 500, body: { error: 'boom' } } });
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
  stubEngine,
}) => {
  // The clock stands from the start, so the retries wait for the engine however long it takes to
  // start on this machine.
  await page.clock.install();
  await page.clock.pauseAt(Date.now() + 60_000);
  const port = await freePort();
  const refused = page.waitForEvent('requestfailed', (request) => new URL(request.url()).pathname === '/api/state');
  await openAgainst(page, `http://127.0.0.1:${port}`);
  await refused;
  const engine = await stubEngine(HEALTHY_ENGINE, { port });
  await page.clock.resume();
  await expect(page.getByRole('button', { name: 'Engine ready. Open diagnostics.' })).toBeVisible();
  await expect(page.locator('.app-shell')).toHaveAttribute('data-engine', 'ready');
  await expect(page.getByText(/failed to load state/)).toHaveCount(0);
  expect(stateRequests(engine)).toHaveLength(1);
});

// Routes of an engine that accepts a chat-tree write and still answers the old tree are refused:
// the page's read before its next write would take the old tree for another page's change.
const TREE = { workspaces: [], activeWorkspaceId: '', activeChatId: '' };
const FORGETS = ['/api/chats: an accepted PUT is not kept for the next GET (give both one "store")'];
const WRITE_ROUTES: [string, StubRoutes, string[]][] = [
  ['the healthy engine', HEALTHY_ENGINE, []],
  ['an accepted PUT without a store', { ...HEALTHY_ENGINE, 'PUT /api/chats': { status: 204 } }, FORGETS],
  ['a read of its own without a store', { ...HEALTHY_ENGINE, '/api/chats': { body: TREE } }, FORGETS],
  [
    'a later accepted PUT without a store',
    { ...HEALTHY_ENGINE, 'PUT /api/chats': { status: 204, store: 'chats', then: { status: 204 } } },
    FORGETS,
  ],
  [
    'a read that comes after a failed one, without a store',
    {
      'GET /api/chats': { status: 500, then: { body: TREE } },
      'PUT /api/chats': { status: 204, store: 'chats' },
    },
    FORGETS,
  ],
  ['only refused PUTs', { ...HEALTHY_ENGINE, 'PUT /api/chats': { status: 500, then: { drop: true } } }, []],
  [
    'a read that answers the latest PUT',
    { '/api/chats': { body: TREE, latest: 'PUT /api/chats' }, 'PUT /api/chats': { status: 204 } },
    [],
  ],
  [
    'one store for the read and every accepted PUT',
    { ...HEALTHY_ENGINE, 'PUT /api/chats': { status: 204, store: 'chats', then: { status: 500 } } },
    [],
  ],
];
for (const [name, routes, problems] of WRITE_ROUTES) {
  test(`routes that keep an accepted chat-tree write: ${name}`, () => {
    expect(forgottenWrites(routes)).toEqual(problems);
  });
}
