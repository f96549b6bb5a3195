import { expect, test } from '@playwright/test';
import { HEALTHY_ENGINE, startStubEngine, waitUntilListening, type StubEngine } from './support/stubEngine';

// A reply against the stub engine: what the request carries, Stop, and the write-back of the
// stopped turn.

test.describe.configure({ timeout: 60_000 });

let engine: StubEngine | undefined;
test.afterEach(() => {
  engine?.stop();
  engine = undefined;
});

test('a send posts the chat request; Stop keeps the partial reply, marked stopped, and writes it back', async ({
  page,
}) => {
  engine = await startStubEngine({
    ...HEALTHY_ENGINE,
    '/api/settings': {
      body: {
        providers: [
          {
            id: 'p',
            name: 'Cloud',
            providerType: 'openai',
            baseUrl: 'https://llm.example/v1',
            apiKey: '••••',
            model: 'gpt-4o-mini',
          },
        ],
        activeProviderId: 'p',
        ui: { legalAcknowledgedAt: '2026-01-01T00:00:00.000Z' },
      },
    },
    'PUT /api/chats': { status: 204 },
    'POST /api/chat': {
      sse: [
        { event: 'meta', data: { personaId: 'reader', scope: 's', model: 'gpt-4o-mini' } },
        { event: 'assistant', data: { text: 'Reading T001 so f', step: 1 } },
        { delay_ms: 20_000, event: 'done', data: { text: 'never', steps: 1 } },
      ],
    },
  });
  await waitUntilListening(engine);
  await page.addInitScript((base) => {
    (window as unknown as Record<string, unknown>).__ORVIA_BRIDGE__ = base;
  }, engine.base);
  await page.goto('/');
  await page.getByRole('button', { name: 'Continue without account' }).click();

  const composer = page.getByRole('textbox', { name: 'Message the assistant' });
  await composer.fill('  Read T001  ');
  await composer.press('Enter');
  const transcript = page.getByRole('list', { name: 'Chat transcript' });
  await expect(transcript.getByText('Reading T001 so f')).toBeVisible({ timeout: 15_000 });

  const [request] = engine.bodies('POST', '/api/chat').map((body) => JSON.parse(body));
  expect(request).toEqual({
    messages: [{ role: 'user', content: 'Read T001' }],
    attachments: [],
    connectorIds: [],
    chatId: 'chat-a',
    buildMode: false,
    planMode: false,
    webSearch: false,
  });

  await page.getByRole('button', { name: 'Stop' }).click();
  await expect(transcript.getByText('stopped')).toBeVisible();
  await expect(transcript.getByText('Reading T001 so f')).toBeVisible();
  await expect
    .poll(
      () =>
        engine!
          .bodies('PUT', '/api/chats')
          .map((body) => JSON.parse(body).workspaces[0].chats[0])
          .some((chat) => chat.title === 'Read T001' && chat.turns[1]?.stopped === true && !chat.turns[1].pending),
      { timeout: 10_000 },
    )
    .toBe(true);
});
