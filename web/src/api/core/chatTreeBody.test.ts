import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Chat, ChatTree, ChatWorkspace } from '../types/chat';
import { chatTreeBody, chatTreeBodyInSlices, chatTreeBodySteps } from './chatTreeBody';

const chat = (id: string, extra: Partial<Chat> = {}): Chat => ({
  id,
  title: `Chat ${id}`,
  turns: [{ id: `t-${id}`, role: 'user', content: `question ${id}` }],
  ...extra,
});
const workspace = (id: string, chats: Chat[], extra: Partial<ChatWorkspace> = {}): ChatWorkspace => ({
  id,
  name: `Workspace ${id}`,
  chats,
  ...extra,
});
const tree = (workspaces: ChatWorkspace[], extra: Partial<ChatTree> = {}): ChatTree => ({
  workspaces,
  activeWorkspaceId: workspaces[0]?.id ?? '',
  activeChatId: workspaces[0]?.chats[0]?.id ?? '',
  ...extra,
});

const a = chat('a');
const b = chat('b', { systemIds: ['DEV'] });
const c = chat('c');
const before = tree([workspace('w1', [a, b]), workspace('w2', [c])]);
const w1 = before.workspaces[0];
const w2 = before.workspaces[1];

/** A tree that carries a value JSON encodes its own way. */
const withToJSON = <T extends object>(value: T): T => ({ ...value, toJSON: () => ({ replaced: true }) });

/** More chats than one kept run holds. */
const many = Array.from({ length: 150 }, (_, i) => chat(`m${i}`));
const manyTree = tree([workspace('wm', many)]);

const cases: Array<[string, ChatTree]> = [
  ['more chats than a run holds', manyTree],
  [
    'one changed among many',
    tree([
      workspace(
        'wm',
        many.map((c, i) => (i === 70 ? { ...c, title: 'x' } : c)),
      ),
    ]),
  ],
  ['one appended to many', tree([workspace('wm', [...many, chat('n')])])],
  ['the first of many removed', tree([workspace('wm', many.slice(1))])],
  ['the tree as loaded', before],
  ['a switch (only the active chat moves)', { ...before, activeChatId: 'b' }],
  ['a changed chat', tree([{ ...w1, chats: [a, { ...b, title: 'Month end' }] }, w2])],
  ['a renamed workspace', tree([w1, { ...w2, name: 'Q3 close' }])],
  ['an added chat', tree([w1, { ...w2, chats: [c, chat('d')] }])],
  ['a removed chat', tree([{ ...w1, chats: [b] }, w2])],
  ['reordered chats and workspaces', tree([{ ...w2 }, { ...w1, chats: [b, a] }])],
  ['an added workspace', tree([w1, w2, workspace('w3', [chat('e')])])],
  ['a removed workspace', tree([w2])],
  ['no workspaces', tree([])],
  [
    'unicode, escapes and lone surrogates',
    tree([workspace('w1', [chat('u', { title: 'Grüße — 月末 🧾 "quoted" \\ \n\t \u2028 \ud800' })])]),
  ],
  [
    'undefined and function fields, left out',
    tree([workspace('w1', [chat('x', { systemIds: undefined, agentId: undefined })], { updatedAt: undefined })], {
      activeChatId: undefined as unknown as string,
    }),
  ],
  ['holes and odd list elements', tree([workspace('w1', [a, undefined, null, 3] as unknown as Chat[])])],
  ['a chat with toJSON', tree([workspace('w1', [withToJSON(a), b])])],
  ['a workspace with toJSON', tree([withToJSON(w1), w2])],
  ['a tree with toJSON', withToJSON(before)],
  ['chats that are not a list', tree([{ ...w1, chats: 'none' as unknown as Chat[] }])],
  [
    'unknown fields at every level',
    tree(
      [
        workspace('w1', [chat('k', { extra: { deep: [1, 'x'] } } as Partial<Chat>)], {
          color: 'red',
        } as Partial<ChatWorkspace>),
      ],
      { version: 2 } as Partial<ChatTree>,
    ),
  ],
  ['a field holding the placeholder text itself', tree([workspace('w1', [a], { name: '\u0000orvia-parts\u0000' })])],
];

describe('the chat tree body', () => {
  it.each(cases)('is JSON.stringify of the tree byte for byte: %s', async (_name, value) => {
    // The body of the tree before the change is made first, so the parts kept for it are reused.
    await chatTreeBody(before).text();
    await chatTreeBody(manyTree).text();
    expect(await chatTreeBody(value).text()).toBe(JSON.stringify(value));
  });

  afterEach(() => {
    vi.restoreAllMocks();
  });

  it('encodes only the chat a change touched, and nothing for a switch', async () => {
    const chats = [chat('p'), chat('q'), chat('r')];
    const start = tree([workspace('w', chats), workspace('v', [chat('s')])]);
    chatTreeBody(start);
    const stringify = vi.spyOn(JSON, 'stringify');
    const encoded = (value: unknown) => stringify.mock.calls.filter(([arg]) => arg === value).length;

    chatTreeBody({ ...start, activeChatId: 'q' });
    expect(chats.map(encoded)).toEqual([0, 0, 0]);

    const renamed = { ...chats[1], title: 'Renamed' };
    const changed = tree([{ ...start.workspaces[0], chats: [chats[0], renamed, chats[2]] }, start.workspaces[1]]);
    const body = await chatTreeBody(changed).text();
    expect(encoded(renamed)).toBe(1);
    expect(chats.map(encoded)).toEqual([0, 0, 0]);
    stringify.mockRestore();
    expect(body).toBe(JSON.stringify(changed));
  });

  it('encodes no chat again once the steps after a load have run', async () => {
    const loaded = tree([
      workspace(
        'w',
        Array.from({ length: 150 }, (_, i) => chat(`s${i}`)),
      ),
      workspace('v', [chat('t')]),
    ]);
    const steps = chatTreeBodySteps(loaded);
    // Each chat, three runs and the workspace; one chat, one run and the workspace.
    expect(steps).toHaveLength(150 + 3 + 1 + 3);
    for (const step of steps) step();
    const stringify = vi.spyOn(JSON, 'stringify');
    const body = chatTreeBody({ ...loaded, activeChatId: 's3' });
    const chats = loaded.workspaces.flatMap((ws) => ws.chats);
    expect(stringify.mock.calls.filter(([value]) => chats.includes(value as Chat))).toHaveLength(0);
    stringify.mockRestore();
    expect(await body.text()).toBe(JSON.stringify({ ...loaded, activeChatId: 's3' }));
  });

  it('makes in slices the body it makes at once, and then encodes no chat again', async () => {
    const loaded = tree([
      workspace(
        'w',
        Array.from({ length: 130 }, (_, i) => chat(`u${i}`)),
      ),
    ]);
    const body = await chatTreeBodyInSlices(loaded);
    expect(await body.text()).toBe(JSON.stringify(loaded));
    const stringify = vi.spyOn(JSON, 'stringify');
    const again = chatTreeBody({ ...loaded, activeChatId: 'u1' });
    expect(stringify.mock.calls.filter(([value]) => loaded.workspaces[0].chats.includes(value as Chat))).toHaveLength(
      0,
    );
    stringify.mockRestore();
    expect(await again.text()).toBe(JSON.stringify({ ...loaded, activeChatId: 'u1' }));
  });

  it('ends a body made in slices when its write is ended', async () => {
    const controller = new AbortController();
    const now = vi.spyOn(performance, 'now');
    // Every step takes a whole slice.
    let clock = 0;
    now.mockImplementation(() => (clock += 10));
    const made = chatTreeBodyInSlices(tree([workspace('w', [chat('a'), chat('b')])]), controller.signal);
    controller.abort();
    await expect(made).rejects.toThrow();
    now.mockRestore();
  });
});
