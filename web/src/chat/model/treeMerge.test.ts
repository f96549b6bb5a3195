import { describe, expect, it } from 'vitest';
import type { Chat, ChatTree } from '../../api';
import { mergeChatTrees, revertedBase, sameJson } from './treeMerge';

const T = '2026-01-01T00:00:00.000Z';
const chat = (id: string, extra: Partial<Chat> = {}): Chat => ({
  id,
  title: id,
  turns: [],
  createdAt: T,
  updatedAt: T,
  ...extra,
});
const base: ChatTree = {
  workspaces: [{ id: 'w1', name: 'W1', createdAt: T, updatedAt: T, chats: [chat('a'), chat('b'), chat('c')] }],
  activeWorkspaceId: 'w1',
  activeChatId: 'a',
};
type Change = (tree: ChatTree) => ChatTree;
const onChats =
  (change: (chats: Chat[]) => Chat[]): Change =>
  (tree) => ({
    ...tree,
    workspaces: [{ ...tree.workspaces[0], chats: change(tree.workspaces[0].chats) }],
  });
const rename = (id: string, title: string) => onChats((chats) => chats.map((c) => (c.id === id ? { ...c, title } : c)));
const reply = (id: string, content: string) =>
  onChats((chats) =>
    chats.map((c) =>
      c.id === id ? { ...c, turns: [...c.turns, { id: `t-${content}`, role: 'assistant', content }] } : c,
    ),
  );
const add = (id: string) => onChats((chats) => [...chats, chat(id)]);
const remove = (id: string) => onChats((chats) => chats.filter((c) => c.id !== id));
const renameWorkspace =
  (name: string): Change =>
  (tree) => ({ ...tree, workspaces: [{ ...tree.workspaces[0], name }] });
const select =
  (id: string): Change =>
  (tree) => ({ ...tree, activeChatId: id });
const same: Change = (tree) => tree;
/** A fresh parse, as the engine's copy always is. */
const wire = (tree: ChatTree): ChatTree => JSON.parse(JSON.stringify(tree)) as ChatTree;
const view = (tree: ChatTree) => ({
  name: tree.workspaces[0].name,
  active: tree.activeChatId,
  chats: tree.workspaces[0].chats.map((c) => `${c.title}${c.turns.map((t) => `+${t.content}`).join('')}`),
});

describe('merging the engine copy another page changed', () => {
  it.each<[string, Change, Change, ReturnType<typeof view>, boolean]>([
    ['nothing changed', same, same, { name: 'W1', active: 'a', chats: ['a', 'b', 'c'] }, false],
    [
      'a rename here, a reply there',
      rename('a', 'Mine'),
      reply('b', 'x'),
      { name: 'W1', active: 'a', chats: ['Mine', 'b+x', 'c'] },
      true,
    ],
    [
      'a rename and a reply in one chat',
      rename('a', 'Mine'),
      reply('a', 'x'),
      { name: 'W1', active: 'a', chats: ['Mine+x', 'b', 'c'] },
      true,
    ],
    [
      'a chat added on each side',
      add('d'),
      add('e'),
      { name: 'W1', active: 'a', chats: ['a', 'b', 'c', 'd', 'e'] },
      true,
    ],
    ['a chat removed there, untouched here', same, remove('b'), { name: 'W1', active: 'a', chats: ['a', 'c'] }, false],
    ['a chat removed here', remove('b'), same, { name: 'W1', active: 'a', chats: ['a', 'c'] }, true],
    // A deleted chat stays deleted, whatever the other side wrote into it meanwhile.
    [
      'a chat removed here that got a reply there',
      remove('b'),
      reply('b', 'x'),
      { name: 'W1', active: 'a', chats: ['a', 'c'] },
      true,
    ],
    [
      'a chat removed there that got a reply here',
      reply('b', 'x'),
      remove('b'),
      { name: 'W1', active: 'a', chats: ['a', 'c'] },
      false,
    ],
    [
      'the workspace renamed there, a reply here',
      reply('c', 'y'),
      renameWorkspace('Q3'),
      { name: 'Q3', active: 'a', chats: ['a', 'b', 'c+y'] },
      true,
    ],
    ['only the position differs', select('b'), select('c'), { name: 'W1', active: 'b', chats: ['a', 'b', 'c'] }, false],
    [
      'the same change on both sides',
      rename('a', 'Same'),
      rename('a', 'Same'),
      { name: 'W1', active: 'a', chats: ['Same', 'b', 'c'] },
      false,
    ],
  ])('%s', (_name, here, there, expected, hasMine) => {
    const merged = mergeChatTrees(base, here(base), wire(there(base)));
    expect(view(merged.tree)).toEqual(expected);
    expect(merged.hasMine).toBe(hasMine);
  });

  // Chat "a" streams its reply here: its turns are this page's, every other field merges.
  it.each<[string, Change, ReturnType<typeof view>['chats'][number] | undefined]>([
    ['renamed there', rename('a', 'There'), 'There+live'],
    ['given another reply there', reply('a', 'old'), 'a+live'],
    ['deleted there', remove('a'), undefined],
  ])('a chat whose reply streams here, %s', (_name, there, expected) => {
    const merged = mergeChatTrees(base, reply('a', 'live')(base), wire(there(base)), new Set(['a']));
    expect(view(merged.tree).chats.find((c) => c.startsWith('There') || c.startsWith('a'))).toBe(expected);
  });

  it('takes the engine copy itself when nothing of this page differs, so nothing is written back', () => {
    const theirs = wire(reply('b', 'x')(base));
    const merged = mergeChatTrees(base, select('c')(base), theirs);
    expect(merged.tree.workspaces).toBe(theirs.workspaces);
    expect(merged.tree.activeChatId).toBe('c');
  });
});

// This page saved `saved` over `before` and the engine confirmed it; then the engine holds
// `engine`. Merging against the reverted base puts back what a late write took away, and only that.
describe('merging after a confirmed save', () => {
  it.each<[string, Change, Change, ReturnType<typeof view>, boolean]>([
    [
      'nothing changed since',
      rename('a', 'Mine'),
      rename('a', 'Mine'),
      { name: 'W1', active: 'a', chats: ['Mine', 'b', 'c'] },
      false,
    ],
    [
      'a late write took the rename away and brought a reply',
      rename('a', 'Mine'),
      reply('b', 'x'),
      { name: 'W1', active: 'a', chats: ['Mine', 'b+x', 'c'] },
      true,
    ],
    [
      'a late write brought a deleted chat back',
      remove('b'),
      reply('b', 'x'),
      { name: 'W1', active: 'a', chats: ['a', 'c'] },
      true,
    ],
    [
      'a late write took an added chat away',
      add('d'),
      same,
      { name: 'W1', active: 'a', chats: ['a', 'b', 'c', 'd'] },
      true,
    ],
    [
      'another page renamed the chat again after the save',
      rename('a', 'Mine'),
      rename('a', 'Theirs'),
      { name: 'W1', active: 'a', chats: ['Theirs', 'b', 'c'] },
      false,
    ],
  ])('%s', (_name, saving, there, expected, hasMine) => {
    const saved = saving(base);
    const engine = wire(there(base));
    const merged = mergeChatTrees(revertedBase(base, saved, engine), saved, engine);
    expect(view(merged.tree)).toEqual(expected);
    expect(merged.hasMine).toBe(hasMine);
  });
});

describe('sameJson', () => {
  it.each<[string, unknown, unknown, boolean]>([
    ['an undefined field and a missing one', { a: 1, b: undefined }, { a: 1 }, true],
    ['lists in another order', [1, 2], [2, 1], false],
    ['nested values', { a: [{ b: 'x' }] }, { a: [{ b: 'x' }] }, true],
    ['a list and an object', [], {}, false],
    ['null and a missing field', { a: null }, {}, false],
  ])('%s', (_name, a, b, equal) => {
    expect(sameJson(a, b)).toBe(equal);
  });
});
