import { type Page, type Response } from '@playwright/test';
import { chatPanel, renameChat } from './support/chatPanel';
import { stepUntil, stopClock } from './support/clock';
import { continueWithoutAccount, enterWithoutAccount } from './support/enterPage';
import { HEALTHY_ENGINE, WITH_PROVIDER, storedTree, type StubEngine, type StubRoutes } from './support/stubEngine';
import { expect, test, type StartStubEngine } from './support/stubTest';

// The chat tree against a stub engine that stores each write when it answers it (so a write it
// holds and answers last wins, as an engine applying writes in the order it finishes them does),
// refuses a load, or serves two pages at once.

const NEW_CHAT = { id: 'chat-a', title: 'New chat', turns: [] };
/** A stored tree that needs no repair, so a page that loads it writes nothing back. */
const STORED = storedTree([NEW_CHAT]);
const REPLY = 'T001 has 2 company codes.';
const ANSWERING: StubRoutes = {
  'POST /api/chat': {
    sse: [
      { event: 'meta', data: { personaId: 'reader', scope: 's', model: 'gpt-4o-mini' } },
      { event: 'done', data: { text: REPLY, steps: 1 } },
    ],
  },
};

const composer = (page: Page) => page.getByRole('textbox', { name: 'Message the assistant' });
const transcript = (page: Page) => page.getByRole('list', { name: 'Chat transcript' });
const isChatsWrite = (response: Response) =>
  response.request().method() === 'PUT' && new URL(response.url()).pathname === '/api/chats';

/** What the engine holds now, as a later load would get it. */
async function engineChat(stub: StubEngine) {
  const tree = (await (await fetch(`${stub.base}/api/chats`)).json()) as typeof STORED;
  return tree.workspaces[0].chats[0] as { title: string; turns: { role: string; content: string }[] };
}

async function open(page: Page): Promise<void> {
  await enterWithoutAccount(page);
  await expect(composer(page)).toBeVisible();
}

/** A later load of the page shows the reply: the engine holds it. */
async function reloadShowsReply(page: Page): Promise<void> {
  await page.reload();
  await continueWithoutAccount(page);
  await expect(transcript(page).getByText(REPLY)).toBeVisible();
}

async function ask(page: Page, question: string): Promise<void> {
  await composer(page).fill(question);
  await composer(page).press('Enter');
  await expect(transcript(page).getByText(REPLY)).toBeVisible();
}

test('a write the engine holds is answered before the next one goes out: the engine ends with the newest tree', async ({
  page,
  openOnStub,
}) => {
  let answered = 0;
  page.on('response', (response) => {
    if (isChatsWrite(response)) answered += 1;
  });
  await page.clock.install();
  const engine = await openOnStub({
    ...ANSWERING,
    'GET /api/chats': { store: 'chats', body: STORED },
    // The first write is held; a later one is answered at once.
    'PUT /api/chats': { status: 204, store: 'chats', delay_ms: 1500, then: { status: 204, store: 'chats' } },
  });
  await expect(composer(page)).toBeVisible();
  await stopClock(page);
  await renameChat(page, 'New chat', 'Month end');
  await page.clock.runFor(400);
  await expect.poll(() => engine.bodies('PUT', '/api/chats').length).toBe(1);

  await ask(page, 'List the company codes');
  await page.clock.runFor(400);
  // Both writes answered: the held one first, then the one that waited for it.
  await expect.poll(() => answered).toBe(2);
  expect(engine.bodies('PUT', '/api/chats')).toHaveLength(2);
  expect(await engineChat(engine)).toMatchObject({
    title: 'Month end',
    turns: [
      { role: 'user', content: 'List the company codes' },
      { role: 'assistant', content: REPLY },
    ],
  });

  await reloadShowsReply(page);
});

test('a failed load of the chat history says so, writes nothing, and "Try again" loads it', async ({
  page,
  openOnStub,
}) => {
  const engine = await openOnStub({
    'GET /api/chats': { status: 500, body: { error: 'disk' }, then: { body: STORED, store: 'chats' } },
    'PUT /api/chats': { status: 204, store: 'chats' },
  });
  const failure = page.getByRole('alert').filter({ hasText: 'Chat history could not be loaded.' });
  await expect(failure).toBeVisible();
  await expect(composer(page)).toHaveCount(0);
  await expect(chatPanel(page)).toHaveCount(0);

  await failure.getByRole('button', { name: 'Try again' }).click();
  await expect(composer(page)).toBeVisible();
  await expect(failure).toHaveCount(0);
  await expect(chatPanel(page).getByRole('button', { name: 'New chat', exact: true })).toBeVisible();
  expect(engine.bodies('PUT', '/api/chats')).toHaveLength(0);
});

const TWO_CHATS = storedTree([NEW_CHAT, { id: 'chat-b', title: 'Invoices', turns: [] }]);

async function engineChats(stub: StubEngine) {
  const tree = (await (await fetch(`${stub.base}/api/chats`)).json()) as typeof STORED;
  return Object.fromEntries(
    tree.workspaces[0].chats.map((chat) => [chat.id, { title: chat.title, turns: (chat.turns as unknown[]).length }]),
  );
}

/**
 * Two pages, each in a browser context of its own (two programs sharing nothing but the engine),
 * entered on one engine that holds TWO_CHATS and answers `routes`.
 */
async function twoPagesOn(
  stubEngine: StartStubEngine,
  pageOfItsOwn: () => Promise<Page>,
  routes: StubRoutes,
): Promise<[Page, Page, StubEngine]> {
  const pages: [Page, Page] = [await pageOfItsOwn(), await pageOfItsOwn()];
  const chats: StubRoutes = { 'GET /api/chats': { store: 'chats', body: TWO_CHATS } };
  const engine = await stubEngine({ ...HEALTHY_ENGINE, ...WITH_PROVIDER, ...chats, ...routes }, { pages });
  for (const page of pages) await open(page);
  return [...pages, engine];
}

test('two pages on one engine, one renaming a chat and one asking in another, lose nothing of either', async ({
  stubEngine,
  pageOfItsOwn,
}) => {
  const [renaming, asking, engine] = await twoPagesOn(stubEngine, pageOfItsOwn, {
    ...ANSWERING,
    'PUT /api/chats': { status: 204, store: 'chats' },
  });

  await renameChat(renaming, 'Invoices', 'Month end');
  await expect.poll(async () => (await engineChats(engine))['chat-b']?.title).toBe('Month end');

  // The other page still shows the old title; its write builds on the engine's copy.
  await ask(asking, 'List the company codes');
  await expect.poll(async () => (await engineChats(engine))['chat-a']?.turns).toBe(2);
  expect(await engineChats(engine)).toEqual({
    'chat-a': { title: 'List the company codes', turns: 2 },
    'chat-b': { title: 'Month end', turns: 0 },
  });
  await expect(chatPanel(asking).getByRole('button', { name: 'Month end', exact: true })).toBeVisible();

  // The renaming page's next write keeps the other page's exchange.
  await renameChat(renaming, 'Month end', 'Quarter end');
  await expect.poll(async () => (await engineChats(engine))['chat-b']?.title).toBe('Quarter end');
  expect((await engineChats(engine))['chat-a']).toEqual({ title: 'List the company codes', turns: 2 });
  await expect(chatPanel(renaming).getByRole('button', { name: 'List the company codes', exact: true })).toBeVisible();
});

const LAND = '/test/land-first-write';
const FINISH = '/test/finish-reply';

// The engine applies the first write (the question with its reply still pending) only after the
// page gave it up and wrote the finished reply, so it ends holding the page's older tree: the page
// must write its tree over it again, or a reload shows the reply as an empty stopped turn.
for (const [name, afterLanding] of [
  ['with nothing changed since, a later read of the engine copy finds it', async () => {}],
  [
    "and the next change's write does not take it for another page's edit",
    async (page: Page) => {
      await renameChat(page, 'List the company codes', 'Month end');
      await page.clock.runFor(400);
    },
  ],
] as const) {
  test(`a write given up and applied late by the engine is written over ${name}`, async ({ page, openOnStub }) => {
    await page.clock.install();
    const engine = await openOnStub({
      'POST /api/chat': {
        sse: [
          { event: 'meta', data: { personaId: 'reader', scope: 's', model: 'gpt-4o-mini' } },
          { event: 'done', data: { text: REPLY, steps: 1 }, after: `POST ${FINISH}` },
        ],
      },
      'GET /api/chats': { store: 'chats', body: STORED },
      // The first write is held until the test lets the engine apply it; later ones at once.
      'PUT /api/chats': {
        status: 204,
        store: 'chats',
        hold_until: `POST ${LAND}`,
        then: { status: 204, store: 'chats' },
      },
    });
    await expect(composer(page)).toBeVisible();
    await stopClock(page);
    await composer(page).fill('List the company codes');
    await composer(page).press('Enter');
    await expect(transcript(page).getByText('List the company codes')).toBeVisible();
    await page.clock.runFor(400);
    await expect.poll(() => engine.bodies('PUT', '/api/chats').length).toBe(1);
    expect(JSON.parse(engine.bodies('PUT', '/api/chats')[0]).workspaces[0].chats[0].turns[1]).toMatchObject({
      pending: true,
    });
    await engine.send('POST', FINISH);
    await expect(transcript(page).getByText(REPLY)).toBeVisible();

    // The held write reaches its time limit; the retry writes the finished reply.
    await page.clock.runFor(30_000);
    await stepUntil(page, () => engine.bodies('PUT', '/api/chats').length >= 2, 'the retry was written', 500);
    await expect.poll(async () => (await engineChat(engine)).turns[1]?.content).toBe(REPLY);

    await engine.send('POST', LAND);
    await expect.poll(async () => (await engineChat(engine)).turns[1]?.content).toBe('');

    await afterLanding(page);
    await stepUntil(
      page,
      async () => (await engineChat(engine)).turns[1]?.content === REPLY,
      'the engine holds the finished reply again',
      1000,
    );
    await reloadShowsReply(page);
  });
}

test('a read of the engine copy that hangs before a write is ended at the time limit, and the write goes on the retry', async ({
  page,
  openOnStub,
}) => {
  await page.clock.install();
  const engine = await openOnStub({
    // The load is answered; the read before the first write never is; later ones are.
    'GET /api/chats': {
      store: 'chats',
      body: STORED,
      then: { store: 'chats', hold_until: 'POST /test/never', then: { store: 'chats', body: STORED } },
    },
    'PUT /api/chats': { status: 204, store: 'chats' },
  });
  await expect(composer(page)).toBeVisible();
  await stopClock(page);
  await renameChat(page, 'New chat', 'Month end');
  await page.clock.runFor(400);
  await expect
    .poll(() => engine.requests().filter((r) => r.method === 'GET' && r.target === '/api/chats').length)
    .toBe(2);
  await page.clock.runFor(30_000);
  await stepUntil(page, () => engine.bodies('PUT', '/api/chats').length === 1, 'the write went on the retry', 500);
  expect((await engineChat(engine)).title).toBe('Month end');
  await expect(page.getByRole('status').filter({ hasText: 'Chats not saved yet — retrying' })).toHaveCount(0);
});

const FINISH_STREAM = '/test/finish-stream';
const LAND_FIRST = '/test/land-first-write';
const RETRY_REPAIR = '/test/answer-repair-retry';
const STREAMING: StubRoutes = {
  'POST /api/chat': {
    sse: [
      { event: 'meta', data: { personaId: 'reader', scope: 's', model: 'gpt-4o-mini' } },
      { event: 'assistant', data: { text: 'Reading T001', step: 1 } },
      { event: 'done', data: { text: REPLY, steps: 1 }, after: `POST ${FINISH_STREAM}` },
    ],
  },
};

/** What the engine holds of each chat, by id: its title and its last turn's text. */
async function engineChatsWithReply(stub: StubEngine) {
  const tree = (await (await fetch(`${stub.base}/api/chats`)).json()) as typeof STORED;
  return Object.fromEntries(
    tree.workspaces[0].chats.map((chat) => [
      chat.id,
      { title: chat.title, last: (chat.turns as { content: string }[]).at(-1)?.content ?? '' },
    ]),
  );
}

/** Asks in the page's active chat and waits until the engine holds the partial reply. */
async function askAndHold(page: Page, stub: StubEngine): Promise<void> {
  await composer(page).fill('List the company codes');
  await composer(page).press('Enter');
  await expect(transcript(page).getByText('Reading T001')).toBeVisible();
  await expect.poll(async () => (await engineChatsWithReply(stub))['chat-a']?.last).toBe('Reading T001');
}

type TwoWriters = { streaming: Page; other: Page; stub: StubEngine };

/**
 * The streaming page renames its chat, a write the engine holds; the other page renames the other
 * chat, stored at once; then the engine applies the held write, over the other page's rename.
 */
async function heldRenameLandsLast({ streaming, other, stub }: TwoWriters): Promise<void> {
  await renameChat(streaming, 'New chat', 'From A');
  await expect.poll(() => stub.bodies('PUT', '/api/chats').length).toBe(1);
  await renameChat(other, 'Invoices', 'Month end');
  await expect.poll(async () => (await engineChatsWithReply(stub))['chat-b']?.title).toBe('Month end');
  await stub.send('POST', LAND_FIRST);
}

// Two pages, each in a browser context of its own, on one engine: what one page changed while the
// other streamed a reply, or wrote late, stays on the engine and on both screens.
const TWO_WRITERS: [
  string,
  StubRoutes,
  (pages: TwoWriters) => Promise<void>,
  Record<string, { title: string; last: string }>,
][] = [
  [
    'a rename in one page while the other streams a reply into that chat keeps both',
    { 'PUT /api/chats': { status: 204, store: 'chats' } },
    async ({ streaming, other, stub }) => {
      await askAndHold(streaming, stub);
      await renameChat(other, 'New chat', 'Month end');
      await expect.poll(async () => (await engineChatsWithReply(stub))['chat-a']?.title).toBe('Month end');
      await stub.send('POST', FINISH_STREAM);
      await expect(transcript(streaming).getByText(REPLY)).toBeVisible();
      await expect(chatPanel(streaming).getByRole('button', { name: 'Month end', exact: true })).toBeVisible();
    },
    { 'chat-a': { title: 'Month end', last: REPLY }, 'chat-b': { title: 'Invoices', last: '' } },
  ],
  [
    'a chat deleted in one page while the other streams into it stays deleted',
    { 'PUT /api/chats': { status: 204, store: 'chats' } },
    async ({ streaming, other, stub }) => {
      await askAndHold(streaming, stub);
      await other.getByRole('button', { name: 'Delete chat New chat' }).click();
      await other.getByRole('dialog', { name: 'Delete chat?' }).getByRole('button', { name: 'Delete' }).click();
      await expect.poll(async () => Object.keys(await engineChatsWithReply(stub))).toEqual(['chat-b']);
      await stub.send('POST', FINISH_STREAM);
      await expect(
        chatPanel(streaming).getByRole('button', { name: 'List the company codes', exact: true }),
      ).toHaveCount(0);
    },
    { 'chat-b': { title: 'Invoices', last: '' } },
  ],
  [
    "one page's save the engine applies after the other page's rename does not take the rename away",
    {
      // The first write (the streaming page's rename) is held until the test lets the engine apply it.
      'PUT /api/chats': {
        status: 204,
        store: 'chats',
        hold_until: `POST ${LAND_FIRST}`,
        then: { status: 204, store: 'chats' },
      },
    },
    async (pages) => {
      await heldRenameLandsLast(pages);
      await expect.poll(() => pages.stub.bodies('PUT', '/api/chats').length).toBeGreaterThanOrEqual(3);
      await expect(chatPanel(pages.other).getByRole('button', { name: 'Month end', exact: true })).toBeVisible();
    },
    { 'chat-a': { title: 'From A', last: '' }, 'chat-b': { title: 'Month end', last: '' } },
  ],
  [
    "one page's repair of a rename the other page's late save took away, refused once, says so and is written on the retry",
    {
      // The streaming page's rename is held; the other page's rename is stored; its repair is refused
      // once, and its retry held until the test has seen the page say so.
      'PUT /api/chats': {
        status: 204,
        store: 'chats',
        hold_until: `POST ${LAND_FIRST}`,
        then: {
          status: 204,
          store: 'chats',
          then: {
            status: 500,
            body: { error: 'disk full' },
            then: { status: 204, store: 'chats', hold_until: `POST ${RETRY_REPAIR}` },
          },
        },
      },
    },
    async (pages) => {
      await heldRenameLandsLast(pages);
      await expect(
        pages.other
          .getByRole('status')
          .filter({ hasText: 'Chats not repaired yet — another page undid a change; retrying' }),
      ).toBeVisible();
      await pages.stub.send('POST', RETRY_REPAIR);
      await expect(chatPanel(pages.other).getByRole('button', { name: 'Month end', exact: true })).toBeVisible();
    },
    { 'chat-a': { title: 'From A', last: '' }, 'chat-b': { title: 'Month end', last: '' } },
  ],
];

for (const [name, routes, steps, expected] of TWO_WRITERS) {
  test(`two pages on one engine: ${name}`, async ({ stubEngine, pageOfItsOwn }) => {
    const [streaming, other, stub] = await twoPagesOn(stubEngine, pageOfItsOwn, { ...STREAMING, ...routes });
    await steps({ streaming, other, stub });
    await expect.poll(() => engineChatsWithReply(stub)).toEqual(expected);
    // A later load shows the same (the first chat's group is the open one).
    await other.reload();
    await continueWithoutAccount(other);
    const [first] = Object.values(expected);
    await expect(chatPanel(other).getByRole('button', { name: first.title, exact: true })).toBeVisible();
  });
}
