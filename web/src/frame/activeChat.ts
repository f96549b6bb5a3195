// The active position in the chat tree and the attachment lists of the active chat.
import type { Chat, ChatTree, ChatWorkspace } from '../api';

export function activeWorkspace(tree: ChatTree): ChatWorkspace | undefined {
  return tree.workspaces.find((ws) => ws.id === tree.activeWorkspaceId) ?? tree.workspaces[0];
}

export function activeChat(tree: ChatTree): Chat | undefined {
  const workspace = activeWorkspace(tree);
  return workspace?.chats.find((chat) => chat.id === tree.activeChatId) ?? workspace?.chats[0];
}

export type AttachmentField = 'skillIds' | 'agentIds';

function sameIds(a: readonly string[], b: readonly string[]): boolean {
  return a.length === b.length && a.every((id, index) => id === b[index]);
}

/**
 * Writes one attachment list of the active chat (an empty list is stored as absent) and moves
 * the chat's and workspace's `updatedAt`. An unchanged list gives the very same tree.
 */
export function setActiveChatList(tree: ChatTree, field: AttachmentField, ids: string[], now: string): ChatTree {
  const workspace = tree.workspaces.find((ws) => ws.id === tree.activeWorkspaceId);
  const chat = workspace?.chats.find((c) => c.id === tree.activeChatId);
  if (!workspace || !chat || sameIds(chat[field] ?? [], ids)) return tree;
  const nextChat: Chat = { ...chat, updatedAt: now };
  if (ids.length > 0) nextChat[field] = ids;
  else delete nextChat[field];
  const nextWorkspace: ChatWorkspace = {
    ...workspace,
    updatedAt: now,
    chats: workspace.chats.map((c) => (c === chat ? nextChat : c)),
  };
  return { ...tree, workspaces: tree.workspaces.map((ws) => (ws === workspace ? nextWorkspace : ws)) };
}

/** The list with `id` added at the end, or removed when it is there. */
export function toggleId(ids: readonly string[], id: string): string[] {
  return ids.includes(id) ? ids.filter((x) => x !== id) : [...ids, id];
}
