import { type Locator, type Page } from '@playwright/test';
import { stopClock } from './support/clock';
import { enterWithoutAccount } from './support/enterPage';
import { HEALTHY_ENGINE, type StubEngine } from './support/stubEngine';
import { expect, test } from './support/stubTest';

// An engine (of another version, or another program on the port) that answers one boot call with
// the wrong shape: the page shows that call's failure where it serves and writes nothing over what
// the engine holds.

const DEEP = `${'['.repeat(100_000)}${']'.repeat(100_000)}`;
// A string body is sent as it is written; any other body as its JSON text.
const WRONG_SHAPES: [string, unknown][] = [
  ['an empty list', []],
  ['a list of a record', [{}]],
  ['a number', 42],
  ['a string', '"chats"'],
  ['null', null],
  ['a list nested 100,000 deep', DEEP],
];

async function open(page: Page): Promise<void> {
  await page.clock.install();
  await enterWithoutAccount(page);
}

/**
 * Moves the page's clock past the write-back's quiet time (400 ms) and asks `path` again through
 * "Try again": a write the failed load had started is sent before that second read arrives.
 */
async function pastTheWriteBack(page: Page, engine: StubEngine, failure: Locator, path: string): Promise<void> {
  await stopClock(page);
  await page.clock.runFor(1_000);
  const before = engine.bodies('GET', path).length;
  await failure.getByRole('button', { name: 'Try again' }).click();
  await expect.poll(() => engine.bodies('GET', path).length).toBeGreaterThan(before);
  await expect(failure).toBeVisible();
}

for (const [name, body] of WRONG_SHAPES) {
  test(`a chat history answered with ${name} is a failed load, and nothing is written over it`, async ({
    page,
    openOnStub,
  }) => {
    await page.clock.install();
    const engine = await openOnStub({
      'GET /api/chats': { body, store: 'chats' },
      'PUT /api/chats': { status: 204, store: 'chats' },
    });
    const failure = page.getByRole('alert').filter({ hasText: 'Chat history could not be loaded.' });
    await expect(failure).toBeVisible();
    await expect(failure.getByRole('button', { name: 'Try again' })).toBeVisible();
    await expect(page.getByRole('textbox', { name: 'Message the assistant' })).toHaveCount(0);
    await pastTheWriteBack(page, engine, failure, '/api/chats');
    expect(engine.bodies('PUT', '/api/chats')).toEqual([]);
  });
}

const WRONG_DOCUMENTS: [string, unknown][] = [
  ['an empty list', []],
  ['a number', 42],
];

for (const [name, body] of WRONG_DOCUMENTS) {
  test(`a settings document answered with ${name} is a failed load: no gate, no write`, async ({
    page,
    stubEngine,
  }) => {
    const engine = await stubEngine({
      ...HEALTHY_ENGINE,
      'GET /api/settings': { body, store: 'settings' },
      'PUT /api/settings': { store: 'settings' },
    });
    await open(page);
    await expect.poll(() => engine.requests().some((r) => r.target === '/api/settings')).toBe(true);
    // The chat history loads beside the settings; once it stands, the settings' answer came too.
    await expect(page.getByRole('textbox', { name: 'Message the assistant' })).toBeVisible();
    await page.getByRole('navigation', { name: 'Main' }).getByRole('button', { name: 'Settings' }).click();
    const failure = page
      .locator('.settings-view')
      .getByRole('alert')
      .filter({ hasText: 'Settings could not be loaded.' });
    await expect(failure).toBeVisible();
    await expect(page.getByRole('dialog', { name: 'Terms of Use & Disclaimer' })).toHaveCount(0);
    await pastTheWriteBack(page, engine, failure, '/api/settings');
    await expect(page.getByRole('dialog', { name: 'Terms of Use & Disclaimer' })).toHaveCount(0);
    expect(engine.bodies('PUT', '/api/settings')).toEqual([]);
  });
}

test('a state answer of the wrong shape is shown as the failed boot, not as a dead page', async ({
  page,
  stubEngine,
}) => {
  await stubEngine({ ...HEALTHY_ENGINE, '/api/state': { body: [] } });
  await open(page);
  await expect(page.getByRole('alert').filter({ hasText: 'failed to load state: ' })).toHaveText(
    'failed to load state: state: invalid answer',
  );
  await expect(page.getByText(/orvia failed to start/)).toHaveCount(0);
});

test('a readiness answer of the wrong shape keeps the page and says the probe failed', async ({ page, stubEngine }) => {
  const engine = await stubEngine({ ...HEALTHY_ENGINE, 'POST /api/readiness/probe': { body: { overall: 42 } } });
  await open(page);
  await expect(page.getByRole('textbox', { name: 'Message the assistant' })).toBeVisible();
  await expect.poll(() => engine.requests().some((r) => r.target === '/api/readiness/probe')).toBe(true);
  await expect(page.getByText(/orvia failed to start/)).toHaveCount(0);
});
