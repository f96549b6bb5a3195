import { describe, expect, it, vi } from 'vitest';
import type { ChatTree } from '../../api';
import { prepareLoadedChatTree, repairChatTree, scrubPendingTurns, seedChatTree } from './chatTree';

const T = '2026-01-01T00:00:00.000Z';
const chat = (id: string, extra: object = {}) => ({
  id,
  title: 'Chat ' + id,
  turns: [],
  createdAt: T,
  updatedAt: T,
  ...extra,
});
const ws = (id: string, chats: object[], extra: object = {}) => ({
  id,
  name: 'W ' + id,
  chats,
  createdAt: T,
  updatedAt: T,
  ...extra,
});
const tree = (workspaces: object[], activeWorkspaceId = 'w1', activeChatId = 'c1') =>
  ({ workspaces, activeWorkspaceId, activeChatId }) as unknown as ChatTree;

describe('repairChatTree and stored turns', () => {
  it("reads every chat's turns with their checks: a sound tree stays the same object, a broken turn is mended", () => {
    const sound = tree([ws('w1', [chat('c1', { turns: [{ id: 't-1', role: 'user', content: 'Hi' }] })])]);
    expect(repairChatTree(sound)).toBe(sound);

    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const broken = { id: 't-2', role: 'assistant', content: 'So far', error: { code: 7 } };
    const repaired = repairChatTree(tree([ws('w1', [chat('c1', { turns: [broken] })])]));
    expect(repaired.workspaces[0].chats[0].turns).toEqual([{ id: 't-2', role: 'assistant', content: 'So far' }]);
    expect(warn).toHaveBeenCalledTimes(1);
    warn.mockRestore();
  });
});

describe('seedChatTree', () => {
  it('is one active workspace "Workspace" with one active empty chat, stamped once', () => {
    const seed = seedChatTree();
    const [workspace] = seed.workspaces;
    const [only] = workspace.chats;
    expect(workspace).toMatchObject({ name: 'Workspace', id: expect.stringMatching(/^ws-[0-9a-f]{12}$/) });
    expect(only).toMatchObject({ title: 'New chat', turns: [], id: expect.stringMatching(/^chat-[0-9a-f]{12}$/) });
    expect(seed).toMatchObject({ activeWorkspaceId: workspace.id, activeChatId: only.id });
    expect(new Set([workspace.createdAt, workspace.updatedAt, only.createdAt, only.updatedAt]).size).toBe(1);
    expect(only.createdAt).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
  });
});

describe('repairChatTree', () => {
  it('returns a tree that needs nothing as the very same object', () => {
    const valid = tree([ws('w1', [chat('c1'), chat('c2')]), ws('w2', [chat('c3')])]);
    expect(repairChatTree(valid)).toBe(valid);
  });

  it.each([
    ['no workspace list', {}],
    ['an empty workspace list', { workspaces: [] }],
    ['no tree at all', null],
  ])('seeds a fresh tree for %s', (_name, input) => {
    const repaired = repairChatTree(input as ChatTree);
    expect(repaired.workspaces).toHaveLength(1);
    expect(repaired.workspaces[0]).toMatchObject({ name: 'Workspace', chats: [{ title: 'New chat' }] });
  });

  it.each([
    [
      'a workspace without id or name',
      ws('', [chat('c1')], { name: undefined }),
      { id: expect.stringMatching(/^ws-/), name: 'Workspace' },
    ],
    [
      'a workspace without timestamps',
      ws('w1', [chat('c1')], { createdAt: '', updatedAt: undefined }),
      { createdAt: expect.any(String) },
    ],
    [
      'a workspace whose chats are not a list',
      ws('w1', 'x' as unknown as object[]),
      { chats: [{ title: 'New chat', turns: [] }] },
    ],
    [
      'a chat without id, title or turns',
      ws('w1', [{ createdAt: T, updatedAt: T }]),
      { chats: [{ id: expect.stringMatching(/^chat-/), title: 'New chat', turns: [] }] },
    ],
    ['a chat with only createdAt', ws('w1', [chat('c1', { updatedAt: '' })]), { chats: [{ updatedAt: T }] }],
  ])('repairs %s', (_name, workspace, expected) => {
    const repaired = repairChatTree(tree([workspace]));
    expect(repaired.workspaces[0]).toMatchObject(expected);
  });

  it('uses one "now" for every stamp of a run and the repaired createdAt for updatedAt', () => {
    const repaired = repairChatTree(
      tree([
        ws('w1', [chat('c1', { createdAt: '', updatedAt: '' })], { createdAt: '', updatedAt: '' }),
        ws('w2', [], { createdAt: '', updatedAt: '' }),
      ]),
    );
    const stamps = repaired.workspaces.flatMap((w) => [
      w.createdAt,
      w.updatedAt,
      ...w.chats.flatMap((c) => [c.createdAt, c.updatedAt]),
    ]);
    expect(new Set(stamps).size).toBe(1);
  });

  it.each([
    ['an unknown workspace id', tree([ws('w1', [chat('c1')]), ws('w2', [chat('c2')])], 'nope', 'c1'), 'w1', 'c1'],
    [
      'a chat of another workspace',
      tree([ws('w1', [chat('c1')]), ws('w2', [chat('c2'), chat('c3')])], 'w2', 'c1'),
      'w2',
      'c2',
    ],
  ])('points %s back into the tree', (_name, input, workspaceId, chatId) => {
    expect(repairChatTree(input)).toMatchObject({ activeWorkspaceId: workspaceId, activeChatId: chatId });
  });

  it('keeps unknown fields, duplicate ids, turns and the legacy agentId untouched', () => {
    const turns = [{ id: 't-1', role: 'user', content: 'x', pending: true, weird: 1 }];
    const input = tree([
      ws('w1', [chat('c1', { agentId: 'legacy', turns, extra: 'kept' }), chat('c1', { title: '' })]),
    ]);
    const repaired = repairChatTree({ ...input, future: 1 } as ChatTree);
    const [first, second] = repaired.workspaces[0].chats;
    expect(first).toBe(input.workspaces[0].chats[0]);
    expect(first.turns).toBe(turns);
    expect(second).toMatchObject({ id: 'c1', title: 'New chat' });
    expect(repaired).toMatchObject({ future: 1 });
  });
});

describe('scrubPendingTurns', () => {
  it('stops pending turns with their content and shares everything untouched', () => {
    const done = { id: 't-1', role: 'user' as const, content: 'hi' };
    const cut = { id: 't-2', role: 'assistant' as const, content: 'half', pending: true, tools: [] };
    const input = tree([ws('w1', [chat('c1', { turns: [done, cut] }), chat('c2')]), ws('w2', [chat('c3')])]);
    const scrubbed = scrubPendingTurns(input);
    const [c1, c2] = scrubbed.workspaces[0].chats;
    expect(c1.turns[0]).toBe(done);
    expect(c1.turns[1]).toEqual({ ...cut, pending: false, stopped: true });
    expect(c2).toBe(input.workspaces[0].chats[1]);
    expect(scrubbed.workspaces[1]).toBe(input.workspaces[1]);
    expect(scrubPendingTurns(scrubbed)).toBe(scrubbed);
  });

  it('leaves a loaded tree with nothing to do as the same object', () => {
    const input = tree([
      ws('w1', [chat('c1', { turns: [{ id: 't', role: 'assistant', content: 'ok', pending: false }] })]),
    ]);
    expect(prepareLoadedChatTree(input)).toBe(input);
  });
});
