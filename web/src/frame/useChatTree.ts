// The chat history as the frame holds it: none until loaded.
import { useCallback, useState } from 'react';
import type { ChatTree, Client } from '../api';
import { prepareLoadedChatTree } from './placeholderHooks';

export interface ChatTreeState {
  chatTree: ChatTree | null;
  setChatTree(update: (tree: ChatTree | null) => ChatTree | null): void;
  /** Loads the tree again; a failure keeps the last one. */
  loadChatTree(): void;
}

export function useChatTree(client: Pick<Client, 'getChats'>): ChatTreeState {
  const [chatTree, setChatTree] = useState<ChatTree | null>(null);
  const loadChatTree = useCallback(() => {
    client.getChats().then(
      (tree) => setChatTree(prepareLoadedChatTree(tree)),
      () => {},
    );
  }, [client]);
  return { chatTree, setChatTree, loadChatTree };
}
