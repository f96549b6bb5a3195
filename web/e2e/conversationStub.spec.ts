import { type Page } from '@playwright/test';
import { continueWithoutAccount } from './support/enterPage';
import { type StubEngine, type StubRoutes } from './support/stubEngine';
import { expect, test } from './support/stubTest';

// Replies against the stub engine: what the request carries, Stop and the write-back of the
// stopped turn, a reload in the middle of a reply, and the marks of a reply in the background.

const composer = (page: Page) => page.getByRole('textbox', { name: 'Message the assistant' });
const transcript = (page: Page) => page.getByRole('list', { name: 'Chat transcript' });
const panel = (page: Page) => page.getByRole('region', { name: 'Workspaces and chats' });
const chatRow = (page: Page, title: string) => panel(page).getByRole('listitem').filter({ hasText: title });

test('a send posts the chat request; Stop keeps the partial reply, marked stopped, and writes it back', async ({
  page,
  openOnStub,
}) => {
  const engine = await openOnStub({
    'PUT /api/chats': { status: 204, store: 'chats' },
    'POST /api/chat': {
      sse: [
        { event: 'meta', data: { personaId: 'reader', scope: 's', model: 'gpt-4o-mini' } },
        { event: 'assistant', data: { text: 'Reading T001 so f', step: 1 } },
        { delay_ms: 20_000, event: 'done', data: { text: 'never', steps: 1 } },
      ],
    },
  });

  const composer = page.getByRole('textbox', { name: 'Message the assistant' });
  await composer.fill('  Read T001  ');
  await composer.press('Enter');
  const transcript = page.getByRole('list', { name: 'Chat transcript' });
  await expect(transcript.getByText('Reading T001 so f')).toBeVisible();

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
    .poll(() =>
      engine
        .bodies('PUT', '/api/chats')
        .map((body) => JSON.parse(body).workspaces[0].chats[0])
        .some((chat) => chat.title === 'Read T001' && chat.turns[1]?.stopped === true && !chat.turns[1].pending),
    )
    .toBe(true);
});

// The engine keeps the tree it was sent, so a reload reads back what the page wrote.
const STORED_TREE: StubRoutes = {
  '/api/chats': {
    body: {
      workspaces: [
        {
          id: 'ws-a',
          name: 'Workspace',
          chats: [
            { id: 'chat-a', title: 'New chat', turns: [] },
            {
              id: 'chat-b',
              title: 'Month end',
              turns: [
                { id: 't-1', role: 'user', content: 'Close the books' },
                { id: 't-2', role: 'assistant', content: 'Books closed.' },
              ],
            },
          ],
        },
      ],
      activeWorkspaceId: 'ws-a',
      activeChatId: 'chat-a',
    },
    latest: 'PUT /api/chats',
  },
  'PUT /api/chats': { status: 204 },
};

/** The stored tree, and a reply to a send of `events` after its start. */
const replying = (events: unknown[]): StubRoutes => ({
  ...STORED_TREE,
  'POST /api/chat': { sse: [{ event: 'meta', data: { personaId: 'reader', scope: 's', model: 'stub' } }, ...events] },
});

const writtenChats = (stub: StubEngine) =>
  stub.bodies('PUT', '/api/chats').map((body) => JSON.parse(body).workspaces[0].chats[0]);

test('a reload mid-reply brings the written partial reply back stopped, and writes it so', async ({
  page,
  openOnStub,
}) => {
  const engine = await openOnStub(
    replying([
      { event: 'assistant', data: { text: 'Half of the ans', step: 1 } },
      { delay_ms: 30_000, event: 'done', data: { text: 'never', steps: 1 } },
    ]),
  );
  await composer(page).fill('Explain the close');
  await composer(page).press('Enter');
  await expect(transcript(page).getByText('Half of the ans')).toBeVisible();
  await expect
    .poll(() =>
      writtenChats(engine).some((chat) => chat.turns[1]?.pending && chat.turns[1].content === 'Half of the ans'),
    )
    .toBe(true);
  const writesBefore = writtenChats(engine).length;

  await page.reload();
  await continueWithoutAccount(page);
  await expect(transcript(page).getByText('Half of the ans')).toBeVisible();
  await expect(transcript(page).getByText('stopped')).toBeVisible();
  await expect(page.getByRole('button', { name: 'Stop' })).toHaveCount(0);
  await expect
    .poll(() =>
      writtenChats(engine)
        .slice(writesBefore)
        .some((chat) => chat.turns[1]?.stopped && !chat.turns[1].pending),
    )
    .toBe(true);
  expect(engine.bodies('POST', '/api/chat')).toHaveLength(1);
});

/** The stub holds the reply's end until the test posts here. */
const FINISH = '/test/finish-reply';

test('a reply streaming in the background marks its chat generating, then new activity until opened', async ({
  page,
  openOnStub,
}) => {
  const engine = await openOnStub(
    replying([
      { event: 'assistant', data: { text: 'Working on it', step: 1 } },
      { after: `POST ${FINISH}`, event: 'done', data: { text: 'Working on it — all open items cleared.', steps: 1 } },
    ]),
  );
  await composer(page).fill('Clear the open items');
  await composer(page).press('Enter');
  await expect(transcript(page).getByText('Working on it')).toBeVisible();

  await panel(page).getByRole('button', { name: 'Month end', exact: true }).click();
  await expect(transcript(page).getByText('Books closed.')).toBeVisible();
  const streamed = chatRow(page, 'Clear the open items');
  await expect(streamed.getByText('generating')).toBeVisible();
  await fetch(`${engine.base}${FINISH}`, { method: 'POST' });
  await expect(streamed.getByText('new activity')).toBeVisible();
  await expect(streamed.getByText('generating')).toHaveCount(0);
  await expect(chatRow(page, 'Month end').getByText(/generating|new activity/)).toHaveCount(0);

  await streamed.getByRole('button', { name: 'Clear the open items', exact: true }).click();
  await expect(streamed.getByText('new activity')).toHaveCount(0);
  await expect(transcript(page).getByText('Working on it — all open items cleared.')).toBeVisible();
});
