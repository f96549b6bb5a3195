import { describe, expect, it } from 'vitest';
import type { ChatTree } from '../../api';
import * as ops from './treeOperations';

const T = '2026-01-01T00:00:00.000Z';
const NOW = '2026-02-02T00:00:00.000Z';
const FRESH: ops.Fresh = { workspaceId: 'ws-new', chatId: 'chat-new', now: NOW };
const chat = (id: string, extra: object = {}) => ({ id, title: id, turns: [], createdAt: T, updatedAt: T, ...extra });

function tree(shape: Record<string, string[]>, activeWorkspaceId: string, activeChatId: string): ChatTree {
  return {
    workspaces: Object.entries(shape).map(([id, chats]) => ({
      id,
      name: id,
      chats: chats.map((c) => chat(c)),
      createdAt: T,
      updatedAt: T,
    })),
    activeWorkspaceId,
    activeChatId,
  };
}

const position = (t: ChatTree) => [t.activeWorkspaceId, t.activeChatId];
const layout = (t: ChatTree) => Object.fromEntries(t.workspaces.map((w) => [w.id, w.chats.map((c) => c.id)]));

describe('deleting', () => {
  it.each([
    [
      'the active chat: the last remaining one becomes active',
      tree({ w1: ['a', 'b', 'c'] }, 'w1', 'a'),
      'a',
      { w1: ['b', 'c'] },
      ['w1', 'c'],
    ],
    [
      'another chat: the active one stays',
      tree({ w1: ['a', 'b', 'c'] }, 'w1', 'a'),
      'b',
      { w1: ['a', 'c'] },
      ['w1', 'a'],
    ],
    [
      'the only chat: a new "New chat" takes its place',
      tree({ w1: ['a'] }, 'w1', 'a'),
      'a',
      { w1: ['chat-new'] },
      ['w1', 'chat-new'],
    ],
  ])('a chat, %s', (_name, input, id, expected, active) => {
    const next = ops.deleteChat(input, id, FRESH);
    expect(layout(next)).toEqual(expected);
    expect(position(next)).toEqual(active);
    expect(next.workspaces[0].updatedAt).toBe(NOW);
  });

  it('a chat of another workspace is not touched', () => {
    const input = tree({ w1: ['a'], w2: ['b'] }, 'w1', 'a');
    expect(ops.deleteChat(input, 'b', FRESH)).toBe(input);
  });

  it.each([
    [
      'the active one: the first remaining workspace and its first chat',
      tree({ w1: ['a'], w2: ['b', 'c'] }, 'w1', 'a'),
      'w1',
      { w2: ['b', 'c'] },
      ['w2', 'b'],
    ],
    [
      'another one: the active position stays',
      tree({ w1: ['a'], w2: ['b'] }, 'w2', 'b'),
      'w1',
      { w2: ['b'] },
      ['w2', 'b'],
    ],
    [
      'the only one: a new "Workspace"',
      tree({ w1: ['a'] }, 'w1', 'a'),
      'w1',
      { 'ws-new': ['chat-new'] },
      ['ws-new', 'chat-new'],
    ],
  ])('a workspace, %s', (_name, input, id, expected, active) => {
    const next = ops.deleteWorkspace(input, id, FRESH);
    expect(layout(next)).toEqual(expected);
    expect(position(next)).toEqual(active);
  });

  it('a new workspace is "New workspace", a re-seeded one "Workspace"', () => {
    const input = tree({ w1: ['a'] }, 'w1', 'a');
    expect(ops.createWorkspace(input, FRESH).workspaces[1]).toMatchObject({
      name: 'New workspace',
      chats: [{ title: 'New chat' }],
    });
    expect(ops.deleteWorkspace(input, 'w1', FRESH).workspaces[0]).toMatchObject({
      name: 'Workspace',
      chats: [{ title: 'New chat' }],
    });
  });
});

describe('creating and selecting', () => {
  it('appends new workspaces and chats and makes them active', () => {
    const input = tree({ w1: ['a'], w2: ['b'] }, 'w2', 'b');
    expect(position(ops.createWorkspace(input, FRESH))).toEqual(['ws-new', 'chat-new']);
    const withChat = ops.createChat(input, FRESH);
    expect(layout(withChat)).toEqual({ w1: ['a'], w2: ['b', 'chat-new'] });
    expect(position(withChat)).toEqual(['w2', 'chat-new']);
    expect(withChat.workspaces[0]).toBe(input.workspaces[0]);
  });

  it.each([
    ['a chat of another workspace', (t: ChatTree) => ops.selectChat(t, 'b')],
    ['the chat already active', (t: ChatTree) => ops.selectChat(t, 'a')],
    ['an unknown workspace', (t: ChatTree) => ops.selectWorkspace(t, 'nope')],
    ['renaming an unknown chat', (t: ChatTree) => ops.renameChat(t, 'nope', 'x', NOW)],
    ['renaming a chat of another workspace', (t: ChatTree) => ops.renameChat(t, 'b', 'x', NOW)],
  ])('changes nothing for %s', (_name, run) => {
    const input = tree({ w1: ['a', 'c'], w2: ['b'] }, 'w1', 'a');
    expect(run(input)).toBe(input);
  });

  it('selecting a workspace activates its first chat', () => {
    const input = tree({ w1: ['a'], w2: ['b', 'c'] }, 'w1', 'a');
    expect(position(ops.selectWorkspace(input, 'w2'))).toEqual(['w2', 'b']);
    expect(position(ops.selectChat(tree({ w1: ['a', 'c'] }, 'w1', 'a'), 'c'))).toEqual(['w1', 'c']);
  });

  it('renaming stamps the chat and its workspace', () => {
    const renamed = ops.renameChat(tree({ w1: ['a'] }, 'w1', 'a'), 'a', 'Plans', NOW);
    expect(renamed.workspaces[0]).toMatchObject({ updatedAt: NOW, chats: [{ title: 'Plans', updatedAt: NOW }] });
  });
});

describe('setChatList', () => {
  const base = () => {
    const t = tree({ w1: ['a'] }, 'w1', 'a');
    t.workspaces[0].chats[0].systemIds = ['s1', 's2'];
    t.workspaces[0].chats[0].agentId = 'legacy';
    return t;
  };

  it.each([
    ['the same ids in the same order', 'systemIds', ['s1', 's2']],
    ['an empty list over an absent field', 'skillIds', []],
  ] as const)('changes nothing for %s', (_name, field, ids) => {
    const input = base();
    expect(ops.setChatList(input, field, ids, NOW)).toBe(input);
  });

  it('stores another order, clears to an absent field and leaves the other lists and agentId alone', () => {
    const reordered = ops.setChatList(base(), 'systemIds', ['s2', 's1'], NOW);
    expect(reordered.workspaces[0]).toMatchObject({
      updatedAt: NOW,
      chats: [{ systemIds: ['s2', 's1'], updatedAt: NOW, agentId: 'legacy' }],
    });
    const withSkills = ops.setChatList(reordered, 'skillIds', ['k'], NOW);
    const cleared = ops.setChatList(withSkills, 'systemIds', [], NOW).workspaces[0].chats[0];
    expect('systemIds' in cleared).toBe(false);
    expect(cleared.skillIds).toEqual(['k']);
  });
});
