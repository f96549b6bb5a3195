import { type Page } from '@playwright/test';
import { HEALTHY_ENGINE, type StubEngine, type StubRoutes } from './support/stubEngine';
import { expect, test, type StartStubEngine } from './support/stubTest';

// The chat tree as the engine stores it: loaded at boot, repaired, written back whole.

async function boot(page: Page, stubEngine: StartStubEngine, chats: unknown): Promise<StubEngine> {
  const routes: StubRoutes = {
    ...HEALTHY_ENGINE,
    '/api/chats': { body: chats, store: 'chats' },
    'PUT /api/chats': { status: 204, store: 'chats' },
  };
  const stub = await stubEngine(routes);
  await page.goto('/');
  await page.getByRole('button', { name: 'Continue without account' }).click();
  return stub;
}

async function writtenTrees(stub: StubEngine, count: number) {
  await expect.poll(() => stub.bodies('PUT', '/api/chats').length).toBeGreaterThanOrEqual(count);
  return stub.bodies('PUT', '/api/chats').map((body) => JSON.parse(body));
}

test('an empty tree from the engine is written back seeded, once', async ({ page, stubEngine }) => {
  await page.clock.install();
  const firstWriteAnswered = page.waitForResponse(
    (response) => response.request().method() === 'PUT' && new URL(response.url()).pathname === '/api/chats',
  );
  const engine = await boot(page, stubEngine, { workspaces: [] });
  const [tree] = await writtenTrees(engine, 1);
  expect(tree.workspaces).toHaveLength(1);
  const [workspace] = tree.workspaces;
  expect(workspace).toMatchObject({ name: 'Workspace', chats: [{ title: 'New chat', turns: [] }] });
  expect(tree).toMatchObject({ activeWorkspaceId: workspace.id, activeChatId: workspace.chats[0].id });

  // Nothing changes for a minute of the page's timers: the quiet tree is not written again, the
  // next write is the next change's. Only once the first write is answered: a minute would fire
  // the time limit of a write still on its way and so write again.
  await firstWriteAnswered;
  await page.clock.runFor(60_000);
  const panel = page.getByRole('region', { name: 'Workspaces and chats' });
  await panel.getByRole('button', { name: 'Rename chat New chat' }).click();
  const title = panel.getByRole('textbox', { name: 'Chat title' });
  await title.fill('Month end');
  await title.press('Enter');
  const trees = await writtenTrees(engine, 2);
  expect(trees.map((written) => written.workspaces[0].chats[0].title)).toEqual(['New chat', 'Month end']);
});

test('a stored pending turn comes back stopped with its text, and unknown fields survive', async ({
  page,
  stubEngine,
}) => {
  const stored = {
    workspaces: [
      {
        id: 'ws-a',
        name: 'Month end',
        chats: [
          {
            id: 'chat-a',
            title: 'Close the books',
            agentId: 'legacy-agent',
            turns: [
              { id: 't-1', role: 'user', content: 'Check the open items' },
              { id: 't-2', role: 'assistant', content: 'Reading BSIK so f', pending: true, tools: [] },
            ],
          },
        ],
      },
    ],
    activeWorkspaceId: 'ws-a',
    activeChatId: 'chat-a',
    savedBy: 'another client',
  };
  const engine = await boot(page, stubEngine, stored);
  const [tree] = await writtenTrees(engine, 1);
  expect(tree.savedBy).toBe('another client');
  const [chat] = tree.workspaces[0].chats;
  expect(chat).toMatchObject({ id: 'chat-a', title: 'Close the books', agentId: 'legacy-agent' });
  expect(chat.turns[1]).toEqual({
    id: 't-2',
    role: 'assistant',
    content: 'Reading BSIK so f',
    pending: false,
    stopped: true,
    tools: [],
  });
});
