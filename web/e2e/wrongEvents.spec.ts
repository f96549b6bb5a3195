import { type Page } from '@playwright/test';
import { failOnPageErrors } from './support/pageErrors';
import { HEALTHY_ENGINE, type StubEngine, type StubRoutes } from './support/stubEngine';
import { expect, test } from './support/stubTest';

// An engine whose chat stream sends events of the wrong shape: the chat stays usable, the
// next write of the chat tree holds no broken turn and can be read again, the page never falls
// to its start-up failure, and a reload opens the chat again. So does a tree an older page
// saved with such a turn in it.

failOnPageErrors();

const composer = (page: Page) => page.getByRole('textbox', { name: 'Message the assistant' });
const transcript = (page: Page) => page.getByRole('list', { name: 'Chat transcript' });

/** What in a written turn the page could not have drawn or read back; empty for a sound turn. */
function turnFaults(turn: Record<string, unknown>): string[] {
  const faults: string[] = [];
  const isRecord = (value: unknown) => typeof value === 'object' && value !== null && !Array.isArray(value);
  if (typeof turn.content !== 'string') faults.push('content');
  if ('error' in turn && typeof turn.error !== 'string') faults.push('error');
  for (const tool of (turn.tools ?? []) as Record<string, unknown>[]) {
    if (typeof tool.toolName !== 'string') faults.push('toolName');
    if ('args' in tool && !isRecord(tool.args)) faults.push('args');
  }
  const invite = turn.invite as { proposals?: unknown[] } | undefined;
  if (invite && !(invite.proposals ?? []).every(isRecord)) faults.push('proposals');
  const graph = turn.graph as { plan?: unknown } | undefined;
  if (graph && !isRecord(graph.plan)) faults.push('plan');
  return faults;
}

/** The turns of every tree the page wrote, each write parsed as it came. */
function writtenTurns(engine: StubEngine): Record<string, unknown>[][] {
  return engine.bodies('PUT', '/api/chats').map((body) => {
    const tree = JSON.parse(body) as { workspaces: { chats: { turns: Record<string, unknown>[] }[] }[] };
    return tree.workspaces.flatMap((ws) => ws.chats.flatMap((chat) => chat.turns));
  });
}

const meta = { event: 'meta', data: { personaId: 'reader', scope: 's', model: 'gpt-4o-mini' } };
const deep = (levels: number) => '['.repeat(levels) + ']'.repeat(levels);

const CHATS: StubRoutes = {
  'PUT /api/chats': { status: 204, store: 'chats' },
};

/** Nothing of the page fell: the chat is there and takes the next question. */
async function expectUsable(page: Page) {
  await expect(page.getByText('orvia failed to start')).toHaveCount(0);
  await expect(page.getByText('Chat is unavailable.')).toHaveCount(0);
  await expect(composer(page)).toBeEditable();
}

const FAULTS: { name: string; sse: unknown[]; shown: string }[] = [
  {
    name: 'done with a record for its text',
    sse: [
      meta,
      { event: 'assistant', data: { text: 'Part of it', step: 1 } },
      { event: 'done', data: { text: { a: 1 }, steps: 1 } },
    ],
    shown: 'chat: invalid done event',
  },
  {
    name: 'error with a record for its message',
    sse: [meta, { event: 'error', data: { err: { code: 500 } } }],
    shown: 'chat: invalid error event',
  },
  {
    name: 'a tool call without a name and with text for its arguments',
    sse: [
      meta,
      { event: 'tool_call', data: { toolCallId: 'c1', toolName: null, arguments: '{"table":"T001"}', step: 1 } },
      { event: 'done', data: { text: 'Checked the table.', steps: 1 } },
    ],
    shown: 'Checked the table.',
  },
  {
    name: 'an invitation of proposals that are no records',
    sse: [meta, { event: 'invite_proposed', data: { proposals: [1, 'skill'], step: 1 } }],
    shown: 'chat: invalid invite_proposed event',
  },
  {
    name: 'a graph plan of null',
    sse: [
      { event: 'meta', data: { personaId: 'reader', scope: 's', model: 'm', graph: true } },
      { event: 'graph_spec', data: { runId: 'g1', plan: null } },
      { event: 'done', data: { text: 'Graph finished.', steps: 1 } },
    ],
    shown: 'Graph finished.',
  },
  {
    name: 'a tool call whose arguments nest 100,000 levels',
    sse: [
      meta,
      {
        raw: `event: tool_call\ndata: {"toolCallId":"c1","toolName":"GetTable","arguments":{"a":${deep(100_000)}},"step":1}\n\n`,
      },
      { event: 'done', data: { text: 'Read the table.', steps: 1 } },
    ],
    shown: 'Read the table.',
  },
];

for (const fault of FAULTS) {
  test(`${fault.name}: the chat stays usable and what it writes holds no broken turn`, async ({ page, openOnStub }) => {
    const engine = await openOnStub({
      ...CHATS,
      'POST /api/chat': {
        sse: fault.sse,
        then: { sse: [{ event: 'done', data: { text: 'Second answer.', steps: 1 } }] },
      },
    });
    await composer(page).fill('Check T001');
    await composer(page).press('Enter');
    await expect(transcript(page).getByText(fault.shown)).toBeVisible();
    await expectUsable(page);

    // The question and its turn are written, and every write is sound.
    await expect.poll(() => writtenTurns(engine).some((turns) => turns.length === 2 && !turns[1].pending)).toBe(true);
    await composer(page).fill('And now?');
    await composer(page).press('Enter');
    await expect(transcript(page).getByText('Second answer.')).toBeVisible();
    await expect.poll(() => writtenTurns(engine).some((turns) => turns.length === 4)).toBe(true);
    expect(writtenTurns(engine).flat().flatMap(turnFaults)).toEqual([]);
    await expect(page.getByText('Chats not saved yet — retrying')).toHaveCount(0);

    await page.reload();
    await page.getByRole('button', { name: 'Continue without account' }).click();
    await expect(transcript(page).getByText('Second answer.')).toBeVisible();
    await expectUsable(page);
  });
}

test('a tree an older page saved with broken turns opens, and is written back sound', async ({ page, openOnStub }) => {
  const turns = [
    { id: 't-1', role: 'user', content: 'Check T001' },
    { id: 't-2', role: 'assistant', content: { a: 1 } },
    { id: 't-3', role: 'user', content: 'Why?' },
    { id: 't-4', role: 'assistant', content: 'Partly read', error: { code: 500 } },
    { id: 't-5', role: 'user', content: 'Tools?' },
    {
      id: 't-6',
      role: 'assistant',
      content: 'Ran a tool',
      tools: [{ toolCallId: 'c1', toolName: null, args: '{"table":"T001"}' }],
    },
    { id: 't-7', role: 'user', content: 'Anyone?' },
    { id: 't-8', role: 'assistant', content: '', invite: { proposals: [1, 'skill'], status: 'pending' } },
  ];
  const engine = await openOnStub({
    ...CHATS,
    '/api/chats': {
      store: 'chats',
      body: {
        workspaces: [{ id: 'ws-a', name: 'Workspace', chats: [{ id: 'chat-a', title: 'Check T001', turns }] }],
        activeWorkspaceId: 'ws-a',
        activeChatId: 'chat-a',
      },
    },
    'POST /api/chat': { sse: [{ event: 'done', data: { text: 'Fresh answer.', steps: 1 } }] },
  });
  await expect(transcript(page).getByText('Partly read')).toBeVisible();
  await expect(transcript(page).getByText('Ran a tool')).toBeVisible();
  await expectUsable(page);

  await composer(page).fill('Once more');
  await composer(page).press('Enter');
  await expect(transcript(page).getByText('Fresh answer.')).toBeVisible();
  await expect.poll(() => writtenTurns(engine).some((written) => written.length === 10)).toBe(true);
  expect(writtenTurns(engine).flat().flatMap(turnFaults)).toEqual([]);
});

test('live socket frames of the wrong shape are dropped: the page stays up with what came right', async ({
  page,
  stubEngine,
}) => {
  await stubEngine({
    ...HEALTHY_ENGINE,
    '/ws': {
      messages: [
        { kind: 'flow-budget-pause', budgetPause: { pauseId: 'fp-1', runId: 'run-9', dim: 'tokens' } },
        { kind: 'state', state: { state: { ready: true }, personaId: 7 } },
        {
          kind: 'flow-delivered',
          flowDelivery: { flowId: 'f', runId: 'r', title: { text: 'x' }, status: 'delivered' },
        },
        { kind: 'flow-budget-pause', budgetPause: { pauseId: 'fp-2', runId: 'run-8', dim: { steps: 3 } } },
      ],
    },
  });
  await page.goto('/');
  await page.getByRole('button', { name: 'Continue without account' }).click();
  await expect(page.getByRole('alertdialog', { name: 'Flow run tokens budget exhausted — continue?' })).toBeVisible();
  await expectUsable(page);
});
