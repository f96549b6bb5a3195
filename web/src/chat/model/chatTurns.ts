// Writing one chat's turns, wherever the chat is, with its automatic title.
import type { ChatTree, ChatTurn } from '../../api';
import { NEW_CHAT_TITLE } from './chatTree';
import { nowIso } from './ids';

/** Titles longer than this many characters are cut and end in "…". */
export const CHAT_TITLE_LIMIT = 48;

/**
 * A chat still titled "New chat" takes its first user message, trimmed and with white-space runs
 * made single spaces; cut by code points, so no character is split in two.
 */
export function deriveChatTitle(title: string, turns: readonly ChatTurn[]): string {
  if (title !== NEW_CHAT_TITLE) return title;
  const first = turns.find((turn) => turn.role === 'user' && /\S/.test(turn.content ?? ''));
  if (!first) return title;
  const text = first.content.trim().replace(/\s+/g, ' ');
  const chars = Array.from(text);
  return chars.length > CHAT_TITLE_LIMIT ? `${chars.slice(0, CHAT_TITLE_LIMIT).join('')}…` : text;
}

/** The tree with one chat's turns replaced; the same tree when the chat is missing or the list unchanged. */
export function replaceChatTurns(tree: ChatTree, chatId: string, turns: ChatTurn[], now = nowIso()): ChatTree {
  for (const workspace of tree.workspaces) {
    const chat = workspace.chats.find((c) => c.id === chatId);
    if (!chat) continue;
    if (chat.turns === turns) return tree;
    const nextChat = { ...chat, turns, title: deriveChatTitle(chat.title, turns), updatedAt: now };
    const nextWorkspace = {
      ...workspace,
      updatedAt: now,
      chats: workspace.chats.map((c) => (c === chat ? nextChat : c)),
    };
    return { ...tree, workspaces: tree.workspaces.map((ws) => (ws === workspace ? nextWorkspace : ws)) };
  }
  return tree;
}

export type TurnsUpdate = ChatTurn[] | ((turns: ChatTurn[]) => ChatTurn[]);

/** Applies a list or a function of the chat's current turns; the tree unchanged when no chat has the id. */
export function applyTurnsUpdate(tree: ChatTree, chatId: string, update: TurnsUpdate): ChatTree {
  for (const workspace of tree.workspaces) {
    const chat = workspace.chats.find((c) => c.id === chatId);
    if (chat) return replaceChatTurns(tree, chatId, typeof update === 'function' ? update(chat.turns) : update);
  }
  return tree;
}
