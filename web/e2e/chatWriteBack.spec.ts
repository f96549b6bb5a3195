import { type Page } from '@playwright/test';
import { chatPanel, renameChat } from './support/chatPanel';
import { stopClock } from './support/clock';
import { type StubEngine, type StubRoutes } from './support/stubEngine';
import { expect, test, type OpenOnStub } from './support/stubTest';

// The chat tree's write-back against the stub engine when a write fails or the page goes away.
// The page's clock stands once the page is up, so the quiet wait and the retries run only when
// the test moves it.

const composer = (page: Page) => page.getByRole('textbox', { name: 'Message the assistant' });
const transcript = (page: Page) => page.getByRole('list', { name: 'Chat transcript' });
const unsavedSign = (page: Page) => page.getByRole('status').filter({ hasText: 'Chats not saved yet — retrying' });
const writtenChats = (stub: StubEngine) =>
  stub.bodies('PUT', '/api/chats').map((body) => JSON.parse(body).workspaces[0].chats[0]);

async function open(page: Page, openOnStub: OpenOnStub, routes: StubRoutes): Promise<StubEngine> {
  await page.clock.install();
  const stub = await openOnStub(routes);
  await expect(composer(page)).toBeVisible();
  // The loaded tree's write-back, on the running clock: its timer is set in an effect after the
  // composer shows, which a loaded machine may run only after a clock stopped at once.
  await expect.poll(() => writtenChats(stub).length).toBe(1);
  await stopClock(page);
  return stub;
}

test('a reply whose write fails is written again later; a sign says so until then', async ({ page, openOnStub }) => {
  const engine = await open(page, openOnStub, {
    'PUT /api/chats': { status: 204, store: 'chats', then: { status: 500, then: { status: 204, store: 'chats' } } },
    'POST /api/chat': {
      sse: [
        { event: 'meta', data: { personaId: 'reader', scope: 's', model: 'gpt-4o-mini' } },
        { event: 'done', data: { text: 'T001 has 2 company codes.', steps: 1 } },
      ],
    },
  });
  await composer(page).fill('List the company codes');
  await composer(page).press('Enter');
  await expect(transcript(page).getByText('T001 has 2 company codes.')).toBeVisible();
  await expect(page.getByRole('status').filter({ hasText: 'Reply ready.' })).toBeAttached();
  await expect(unsavedSign(page)).toHaveCount(0);

  await page.clock.runFor(400);
  await expect.poll(() => writtenChats(engine).length).toBe(2);
  await expect(unsavedSign(page)).toBeVisible();

  await page.clock.runFor(1000);
  await expect.poll(() => writtenChats(engine).length).toBe(3);
  const retried = writtenChats(engine)[2];
  expect(retried.turns).toMatchObject([
    { role: 'user', content: 'List the company codes' },
    { role: 'assistant', content: 'T001 has 2 company codes.', pending: false },
  ]);
  await expect(unsavedSign(page)).toHaveCount(0);
});

for (const [way, leave] of [
  ['reloaded', (page: Page) => page.reload()],
  ['closed', (page: Page) => page.close()],
] as const) {
  test(`a change still waiting for its write is sent when the page is ${way}`, async ({ page, openOnStub }) => {
    const engine = await open(page, openOnStub, { 'PUT /api/chats': { status: 204, store: 'chats' } });
    await renameChat(page, 'New chat', 'Month end');
    await expect(chatPanel(page).getByRole('button', { name: 'Month end', exact: true })).toBeVisible();
    expect(writtenChats(engine)).toHaveLength(1);

    await leave(page);
    await expect.poll(() => writtenChats(engine).some((chat) => chat.title === 'Month end')).toBe(true);
  });
}

// While the chats are not saved, leaving asks first (the browser's own question); once saved, it
// does not. Dismissed, the page stays with its unsaved change.
for (const [way, leave] of [
  ['reloaded', (page: Page) => page.reload()],
  ['closed', (page: Page) => page.close({ runBeforeUnload: true })],
] as const) {
  for (const [state, writes, asks] of [
    ['not saved', { status: 204, store: 'chats', then: { status: 500 } }, true],
    ['saved', { status: 204, store: 'chats' }, false],
  ] as const) {
    test(`a page ${way} while the chats are ${state} ${asks ? 'asks first' : 'goes without asking'}`, async ({
      page,
      openOnStub,
    }) => {
      const engine = await open(page, openOnStub, { 'PUT /api/chats': writes });
      await renameChat(page, 'New chat', 'Month end');
      await page.clock.runFor(400);
      await expect.poll(() => writtenChats(engine).length).toBe(2);
      await expect(unsavedSign(page)).toHaveCount(asks ? 1 : 0);

      const questions: string[] = [];
      page.on('dialog', (dialog) => {
        questions.push(dialog.type());
        void dialog.dismiss();
      });
      const left = leave(page).then(
        () => true,
        () => false,
      );
      if (asks) {
        await expect.poll(() => questions).toEqual(['beforeunload']);
        if (way === 'reloaded')
          await expect(chatPanel(page).getByRole('button', { name: 'Month end', exact: true })).toBeVisible();
        else expect(page.isClosed()).toBe(false);
      } else {
        expect(await left).toBe(true);
        expect(questions).toEqual([]);
      }
    });
  }
}

/** A stored history of `chats` chats, each with one turn of `size` characters. */
const history = (chats: number, size: number) => ({
  workspaces: [
    {
      id: 'ws-a',
      name: 'Workspace',
      chats: Array.from({ length: chats }, (_, i) => ({
        id: `chat-${i}`,
        title: i === 0 ? 'New chat' : `Chat ${i}`,
        turns: [{ id: `t-${i}`, role: 'user', content: 'x'.repeat(size) }],
      })),
    },
  ],
  activeWorkspaceId: 'ws-a',
  activeChatId: 'chat-0',
});

// A reload 300 ms after a rename, before its write went: a request that outlives the page takes
// at most 64 KiB, so with a larger history the page asks first, and stays with the rename.
for (const [size, tree, asks] of [
  ['5 KB', history(2, 2500), false],
  ['100 KB', history(40, 2500), true],
] as const) {
  test(`a page reloaded 300 ms after a rename with a ${size} history ${asks ? 'asks first' : 'sends the rename as it goes'}`, async ({
    page,
    openOnStub,
  }) => {
    const engine = await open(page, openOnStub, {
      '/api/chats': { store: 'chats', body: tree },
      'PUT /api/chats': { status: 204, store: 'chats' },
    });
    await renameChat(page, 'New chat', 'Month end');
    await page.clock.runFor(300);
    const questions: string[] = [];
    page.on('dialog', (dialog) => {
      questions.push(dialog.type());
      void dialog.dismiss();
    });
    // Dismissed, the reload never ends.
    const reloaded = page.reload().catch(() => undefined);
    if (asks) {
      await expect.poll(() => questions).toEqual(['beforeunload']);
      await expect(chatPanel(page).getByRole('button', { name: 'Month end', exact: true })).toBeVisible();
      await page.clock.runFor(400);
    } else {
      await reloaded;
      expect(questions).toEqual([]);
    }
    await expect.poll(() => writtenChats(engine).some((chat) => chat.title === 'Month end')).toBe(true);
  });
}

// The desktop program's end while the chats are not saved: the page answers that it keeps the
// program running and offers, in a dialog, to quit anyway (through the program) or keep trying.
test('the desktop program ended while the chats are not saved offers to quit anyway or keep trying', async ({
  page,
  openOnStub,
}) => {
  await page.addInitScript(() => {
    const calls: unknown[] = [];
    Object.assign(window, { shellCalls: calls });
    Object.defineProperty(window, '__ORVIA_SHELL__', {
      value: {
        invoke: (command: string, args?: unknown) => {
          calls.push([command, args]);
          return Promise.resolve(null);
        },
        listen: () => Promise.resolve(() => {}),
      },
    });
  });
  await open(page, openOnStub, {
    'PUT /api/chats': { status: 204, store: 'chats', then: { status: 500 } },
  });
  await renameChat(page, 'New chat', 'Month end');
  await page.clock.runFor(400);
  await expect(unsavedSign(page)).toBeVisible();

  // What the program dispatches before it stops the engine; resolves to the page's answer.
  const programEnds = () =>
    page.evaluate(async () => {
      const waits: Promise<unknown>[] = [];
      const event = Object.assign(new Event('orvia-quit'), { waitUntil: (work: Promise<unknown>) => waits.push(work) });
      window.dispatchEvent(event);
      const answers = await Promise.all(waits);
      return answers.includes('keep') ? 'keep' : 'quit';
    });
  const shellExits = () =>
    page.evaluate(() =>
      (window as unknown as { shellCalls: [string, unknown][] }).shellCalls.filter(
        ([c]) => c === 'plugin:process|exit',
      ),
    );
  const offer = page.getByRole('dialog', { name: 'Chats not saved' });

  expect(await programEnds()).toBe('keep');
  await expect(offer).toBeVisible();
  await expect(offer.getByRole('button', { name: 'Keep trying' })).toBeFocused();
  await offer.getByRole('button', { name: 'Keep trying' }).click();
  await expect(offer).toHaveCount(0);
  await expect(chatPanel(page).getByRole('button', { name: 'Month end', exact: true })).toBeVisible();
  expect(await shellExits()).toEqual([]);

  expect(await programEnds()).toBe('keep');
  await offer.getByRole('button', { name: 'Quit anyway' }).click();
  await expect(offer).toHaveCount(0);
  expect(await shellExits()).toEqual([['plugin:process|exit', { code: 0 }]]);
  expect(await programEnds()).toBe('quit');
});
