// The first chat tree of a demo engine created without one. Replaced by the chat
// tree module's seedChatTree once that is in place.
import type { ChatTree } from '../api/types/chat';

function hex12(): string {
  const bytes = crypto.getRandomValues(new Uint8Array(6));
  return Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');
}

export function seedDemoChatTree(): ChatTree {
  const now = new Date().toISOString();
  const workspaceId = `ws-${hex12()}`;
  const chatId = `chat-${hex12()}`;
  return {
    workspaces: [
      {
        id: workspaceId,
        name: 'Workspace',
        chats: [{ id: chatId, title: 'New chat', turns: [], createdAt: now, updatedAt: now }],
        createdAt: now,
        updatedAt: now,
      },
    ],
    activeWorkspaceId: workspaceId,
    activeChatId: chatId,
  };
}
