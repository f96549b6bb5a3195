// The chat tree's pure helpers: the first tree, the repair of a loaded one, the clean-up of
// turns a crash left pending, and the values derived from the active position.
import { readStoredTurns, type Chat, type ChatTree, type ChatTurn, type ChatWorkspace } from '../../api';
import { newChatId, newWorkspaceId, nowIso, rid } from './ids';

export const NEW_CHAT_TITLE = 'New chat';
export const SEED_WORKSPACE_NAME = 'Workspace';

export function newChat(id: string, now: string): Chat {
  return { id, title: NEW_CHAT_TITLE, turns: [], createdAt: now, updatedAt: now };
}

export function newWorkspace(id: string, name: string, chat: Chat, now: string): ChatWorkspace {
  return { id, name, chats: [chat], createdAt: now, updatedAt: now };
}

/** One workspace "Workspace" with one empty chat "New chat", both active, all stamped now. */
export function seedChatTree(): ChatTree {
  const now = nowIso();
  const chat = newChat(newChatId(), now);
  const workspace = newWorkspace(newWorkspaceId(), SEED_WORKSPACE_NAME, chat, now);
  return { workspaces: [workspace], activeWorkspaceId: workspace.id, activeChatId: chat.id };
}

type Loose<T> = { [K in keyof T]?: unknown } & Record<string, unknown>;

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function filled(value: unknown): value is string {
  return typeof value === 'string' && value !== '';
}

/**
 * A tree that keeps the invariants (at least one workspace, each with at least one chat, an
 * active position that points at a chat of the active workspace, turns of their shape); the very
 * same object when nothing needed repair. Ids are not made unique.
 */
export function repairChatTree(tree: ChatTree | Loose<ChatTree> | null | undefined): ChatTree {
  const rawWorkspaces = tree?.workspaces;
  if (!tree || !Array.isArray(rawWorkspaces) || rawWorkspaces.length === 0) return seedChatTree();

  // One "now" for the whole run, taken when first needed.
  let now: string | undefined;
  const stamp = () => (now ??= nowIso());
  let changed = false;

  const repairChat = (raw: unknown): Chat => {
    const chat = (isRecord(raw) ? raw : {}) as Loose<Chat>;
    const fix: Loose<Chat> = {};
    if (!filled(chat.id)) fix.id = newChatId();
    if (!filled(chat.title)) fix.title = NEW_CHAT_TITLE;
    if (!Array.isArray(chat.turns)) fix.turns = [];
    else {
      const turns = readStoredTurns(chat.turns, rid);
      if (turns !== chat.turns) fix.turns = turns;
    }
    const createdAt = filled(chat.createdAt) ? chat.createdAt : (fix.createdAt = stamp());
    if (!filled(chat.updatedAt)) fix.updatedAt = createdAt;
    if (raw === chat && Object.keys(fix).length === 0) return chat as unknown as Chat;
    changed = true;
    return { ...chat, ...fix } as unknown as Chat;
  };

  const repairWorkspace = (raw: unknown): ChatWorkspace => {
    const workspace = (isRecord(raw) ? raw : {}) as Loose<ChatWorkspace>;
    const fix: Loose<ChatWorkspace> = {};
    if (!filled(workspace.id)) fix.id = newWorkspaceId();
    if (!filled(workspace.name)) fix.name = SEED_WORKSPACE_NAME;
    const createdAt = filled(workspace.createdAt) ? workspace.createdAt : (fix.createdAt = stamp());
    if (!filled(workspace.updatedAt)) fix.updatedAt = createdAt;
    const rawChats = workspace.chats;
    if (!Array.isArray(rawChats) || rawChats.length === 0) {
      fix.chats = [newChat(newChatId(), stamp())];
    } else {
      const chats = rawChats.map(repairChat);
      if (chats.some((chat, i) => chat !== rawChats[i])) fix.chats = chats;
    }
    if (raw === workspace && Object.keys(fix).length === 0) return workspace as unknown as ChatWorkspace;
    changed = true;
    return { ...workspace, ...fix } as unknown as ChatWorkspace;
  };

  const workspaces = rawWorkspaces.map(repairWorkspace);
  const active = workspaces.find((ws) => ws.id === tree.activeWorkspaceId) ?? workspaces[0];
  const activeChatId = active.chats.some((chat) => chat.id === tree.activeChatId)
    ? (tree.activeChatId as string)
    : active.chats[0].id;
  if (!changed && active.id === tree.activeWorkspaceId && activeChatId === tree.activeChatId) {
    return tree as ChatTree;
  }
  return { ...(tree as ChatTree), workspaces, activeWorkspaceId: active.id, activeChatId };
}

function scrubTurns(turns: ChatTurn[]): ChatTurn[] {
  if (!turns.some((turn) => turn.pending === true)) return turns;
  return turns.map((turn) => (turn.pending === true ? { ...turn, pending: false, stopped: true } : turn));
}

export function scrubChat(chat: Chat): Chat {
  const turns = scrubTurns(chat.turns);
  return turns === chat.turns ? chat : { ...chat, turns };
}

function scrubWorkspace(workspace: ChatWorkspace): ChatWorkspace {
  const chats = workspace.chats.map(scrubChat);
  return chats.every((chat, i) => chat === workspace.chats[i]) ? workspace : { ...workspace, chats };
}

/** Every pending turn becomes stopped, its content kept; the same tree when none was pending. */
export function scrubPendingTurns(tree: ChatTree): ChatTree {
  const workspaces = tree.workspaces.map(scrubWorkspace);
  return workspaces.every((ws, i) => ws === tree.workspaces[i]) ? tree : { ...tree, workspaces };
}

/** What a tree loaded from the engine goes through before it is stored. */
export function prepareLoadedChatTree(tree: ChatTree): ChatTree {
  return scrubPendingTurns(repairChatTree(tree));
}

export function activeWorkspace(tree: ChatTree): ChatWorkspace | undefined {
  return tree.workspaces.find((ws) => ws.id === tree.activeWorkspaceId) ?? tree.workspaces[0];
}

export function activeChat(tree: ChatTree): Chat | undefined {
  const workspace = activeWorkspace(tree);
  return workspace?.chats.find((chat) => chat.id === tree.activeChatId) ?? workspace?.chats[0];
}

export type ChatListField = 'systemIds' | 'connectorIds' | 'agentIds' | 'skillIds';

const NO_IDS: readonly string[] = Object.freeze([]);

/** One attachment list of a chat; an absent field reads as empty. */
export function chatList(chat: Chat | undefined, field: ChatListField): readonly string[] {
  return chat?.[field] ?? NO_IDS;
}
