// A boot run's fresh chat tree, merged with the replies that are still streaming in memory.
import type { Chat, ChatTree, ChatWorkspace } from '../../api';
import { prepareLoadedChatTree, repairChatTree, scrubChat } from './chatTree';

/**
 * The loaded tree, repaired and scrubbed, except that every chat whose reply is still running
 * keeps its in-memory version (not scrubbed): the reply goes on writing into it. A running chat
 * the answer lacks stays in its workspace.
 */
export function mergeReloadedTree(current: ChatTree | null, answer: ChatTree, running: ReadonlySet<string>): ChatTree {
  const live = new Map<string, { chat: Chat; workspace: ChatWorkspace }>();
  for (const workspace of current?.workspaces ?? []) {
    for (const chat of workspace.chats) if (running.has(chat.id)) live.set(chat.id, { chat, workspace });
  }
  if (live.size === 0) return prepareLoadedChatTree(answer);

  const repaired = repairChatTree(answer);
  const placed = new Set<string>();
  const workspaces = repaired.workspaces.map((ws) => ({
    ...ws,
    chats: ws.chats.map((chat) => {
      const kept = live.get(chat.id);
      if (!kept) return scrubChat(chat);
      placed.add(chat.id);
      return kept.chat;
    }),
  }));
  for (const [id, { chat, workspace }] of live) {
    if (placed.has(id)) continue;
    const home = workspaces.find((ws) => ws.id === workspace.id);
    if (home) home.chats = [...home.chats, chat];
    else workspaces.push({ ...workspace, chats: [chat] });
  }
  return { ...repaired, workspaces };
}
