import { describe, expect, it } from 'vitest';
import type { ChatTree, ChatTurn } from '../../api';
import { applyTurnsUpdate, deriveChatTitle, replaceChatTurns } from './chatTurns';

const user = (content: string): ChatTurn => ({ id: 't-' + content.length, role: 'user', content });
const assistant = (content: string): ChatTurn => ({ id: 't-a', role: 'assistant', content });

describe('deriveChatTitle', () => {
  it.each([
    [
      'the first user message, trimmed, runs of white space made one space',
      'New chat',
      [assistant('hello'), user('   '), user('  fix \n\n the   table  ')],
      'fix the table',
    ],
    ['48 characters whole', 'New chat', [user('a'.repeat(48))], 'a'.repeat(48)],
    ['60 characters cut to 48 and "…"', 'New chat', [user('b'.repeat(60))], 'b'.repeat(48) + '…'],
    ['no character split at the cut', 'New chat', [user('x'.repeat(47) + '😀😀')], 'x'.repeat(47) + '😀…'],
    ['"New chat" while no user message has text', 'New chat', [assistant('hi'), user(' ')], 'New chat'],
    ['a renamed chat kept', 'Month end', [user('something else')], 'Month end'],
  ])('gives %s', (_name, title, turns, expected) => {
    expect(deriveChatTitle(title, turns)).toBe(expected);
  });
});

describe('replaceChatTurns', () => {
  const tree = (): ChatTree => ({
    workspaces: [
      { id: 'w1', name: 'W1', chats: [{ id: 'c1', title: 'New chat', turns: [] }] },
      { id: 'w2', name: 'W2', chats: [{ id: 'c2', title: 'New chat', turns: [] }] },
    ],
    activeWorkspaceId: 'w1',
    activeChatId: 'c1',
  });

  it('writes a chat of any workspace, titles it and stamps chat and workspace', () => {
    const input = tree();
    const next = replaceChatTurns(input, 'c2', [user('hello there')], 'NOW');
    expect(next.workspaces[1]).toMatchObject({ updatedAt: 'NOW', chats: [{ title: 'hello there', updatedAt: 'NOW' }] });
    expect(next.workspaces[0]).toBe(input.workspaces[0]);
  });

  it('returns the same tree for an unknown chat or the very same list', () => {
    const input = tree();
    expect(replaceChatTurns(input, 'nope', [user('x')])).toBe(input);
    expect(replaceChatTurns(input, 'c1', input.workspaces[0].chats[0].turns)).toBe(input);
    expect(applyTurnsUpdate(input, 'c1', (turns) => turns)).toBe(input);
  });
});
