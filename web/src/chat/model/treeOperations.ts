// The user's operations on workspaces and chats, as pure functions of the tree as it stands.
// Each copies only the objects on its path; a no-op returns the very same tree, so nothing is
// redrawn and no write-back starts. Ids and the time are made by the caller, once per operation.
import type { Chat, ChatTree, ChatWorkspace } from '../../api';
import { activeWorkspace, newChat, newWorkspace, SEED_WORKSPACE_NAME, type ChatListField } from './chatTree';

export const NEW_WORKSPACE_NAME = 'New workspace';

/** Fresh ids and the time for an operation that may create a workspace or a chat. */
export interface Fresh {
  workspaceId: string;
  chatId: string;
  now: string;
}

function replaceWorkspace(tree: ChatTree, workspace: ChatWorkspace, next: ChatWorkspace): ChatTree {
  return { ...tree, workspaces: tree.workspaces.map((ws) => (ws === workspace ? next : ws)) };
}

export function createWorkspace(tree: ChatTree, fresh: Fresh): ChatTree {
  const workspace = newWorkspace(fresh.workspaceId, NEW_WORKSPACE_NAME, newChat(fresh.chatId, fresh.now), fresh.now);
  return {
    ...tree,
    workspaces: [...tree.workspaces, workspace],
    activeWorkspaceId: workspace.id,
    activeChatId: fresh.chatId,
  };
}

export function renameWorkspace(tree: ChatTree, workspaceId: string, name: string, now: string): ChatTree {
  const workspace = tree.workspaces.find((ws) => ws.id === workspaceId);
  if (!workspace) return tree;
  return replaceWorkspace(tree, workspace, { ...workspace, name, updatedAt: now });
}

export function deleteWorkspace(tree: ChatTree, workspaceId: string, fresh: Fresh): ChatTree {
  if (!tree.workspaces.some((ws) => ws.id === workspaceId)) return tree;
  const workspaces = tree.workspaces.filter((ws) => ws.id !== workspaceId);
  if (workspaces.length === 0) {
    const chat = newChat(fresh.chatId, fresh.now);
    const workspace = newWorkspace(fresh.workspaceId, SEED_WORKSPACE_NAME, chat, fresh.now);
    return { ...tree, workspaces: [workspace], activeWorkspaceId: workspace.id, activeChatId: chat.id };
  }
  if (tree.activeWorkspaceId !== workspaceId) return { ...tree, workspaces };
  return { ...tree, workspaces, activeWorkspaceId: workspaces[0].id, activeChatId: workspaces[0].chats[0].id };
}

export function selectWorkspace(tree: ChatTree, workspaceId: string): ChatTree {
  const workspace = tree.workspaces.find((ws) => ws.id === workspaceId);
  if (!workspace) return tree;
  const chatId = workspace.chats[0]?.id ?? '';
  if (tree.activeWorkspaceId === workspaceId && tree.activeChatId === chatId) return tree;
  return { ...tree, activeWorkspaceId: workspaceId, activeChatId: chatId };
}

export function createChat(tree: ChatTree, fresh: Fresh): ChatTree {
  const workspace = activeWorkspace(tree);
  if (!workspace) return tree;
  const chat = newChat(fresh.chatId, fresh.now);
  const next = { ...workspace, chats: [...workspace.chats, chat], updatedAt: fresh.now };
  return { ...replaceWorkspace(tree, workspace, next), activeWorkspaceId: workspace.id, activeChatId: chat.id };
}

export function renameChat(tree: ChatTree, chatId: string, title: string, now: string): ChatTree {
  const workspace = activeWorkspace(tree);
  const chat = workspace?.chats.find((c) => c.id === chatId);
  if (!workspace || !chat) return tree;
  const chats = workspace.chats.map((c) => (c === chat ? { ...chat, title, updatedAt: now } : c));
  return replaceWorkspace(tree, workspace, { ...workspace, chats, updatedAt: now });
}

export function deleteChat(tree: ChatTree, chatId: string, fresh: Fresh): ChatTree {
  const workspace = activeWorkspace(tree);
  if (!workspace || !workspace.chats.some((c) => c.id === chatId)) return tree;
  let chats = workspace.chats.filter((c) => c.id !== chatId);
  let activeChatId = tree.activeChatId;
  if (chats.length === 0) {
    chats = [newChat(fresh.chatId, fresh.now)];
    activeChatId = fresh.chatId;
  } else if (tree.activeChatId === chatId) {
    activeChatId = chats[chats.length - 1].id;
  }
  const next = replaceWorkspace(tree, workspace, { ...workspace, chats, updatedAt: fresh.now });
  return { ...next, activeChatId };
}

/** A chat of the active workspace becomes active; any other id does nothing. */
export function selectChat(tree: ChatTree, chatId: string): ChatTree {
  const workspace = activeWorkspace(tree);
  if (!workspace?.chats.some((c) => c.id === chatId) || tree.activeChatId === chatId) return tree;
  return { ...tree, activeChatId: chatId };
}

function sameIds(a: readonly string[], b: readonly string[]): boolean {
  return a.length === b.length && a.every((id, i) => id === b[i]);
}

/**
 * Writes one attachment list of the active chat; an empty list is stored as an absent field.
 * The same ids in the same order change nothing.
 */
export function setChatList(tree: ChatTree, field: ChatListField, ids: readonly string[], now: string): ChatTree {
  const workspace = tree.workspaces.find((ws) => ws.id === tree.activeWorkspaceId);
  const chat = workspace?.chats.find((c) => c.id === tree.activeChatId);
  if (!workspace || !chat || sameIds(chat[field] ?? [], ids)) return tree;
  const nextChat: Chat = { ...chat, updatedAt: now };
  if (ids.length > 0) nextChat[field] = [...ids];
  else delete nextChat[field];
  const chats = workspace.chats.map((c) => (c === chat ? nextChat : c));
  return replaceWorkspace(tree, workspace, { ...workspace, chats, updatedAt: now });
}
