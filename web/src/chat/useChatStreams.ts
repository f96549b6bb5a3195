// The owner of every streaming reply of every chat, created once in the frame, so a reply
// outlives the conversation view that asked for it. A reply never outlives its chat: a chat gone
// from the tree (deleted here, or in another page and merged in) has its reply ended, and none starts
// for it (a send that waited for attachment text after its chat was deleted).
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import type { ChatEvent, ChatRequest, ChatTree, Client } from '../api';
import { applyTurnsUpdate, type TurnsUpdate } from './model/chatTurns';
import { ACTIVITY_KINDS, withEntry, withoutEntry } from './model/streamRecords';

export type SetChatTree = (update: (tree: ChatTree | null) => ChatTree | null) => void;

export interface ChatStreamsApi {
  /** Chat id → "running" for every chat whose reply streams. */
  streams: Readonly<Record<string, 'running'>>;
  /** Chat id → true for every chat that finished a turn while it was not active. */
  pendingActivity: Readonly<Record<string, true>>;
  busy(chatId: string): boolean;
  hasNewActivity(chatId: string): boolean;
  setTurnsFor(chatId: string): (update: TurnsUpdate) => void;
  streamChat(chatId: string, request: ChatRequest, onEvent: (event: ChatEvent) => void): Promise<string>;
  stop(chatId: string): void;
  markSeen(chatId: string): void;
  dispose(chatId: string): void;
}

/** Whether `tree` holds the chat `chatId`. */
function holdsChat(tree: ChatTree, chatId: string): boolean {
  return tree.workspaces.some((ws) => ws.chats.some((chat) => chat.id === chatId));
}

/** `tree`, when given, is the chat tree the replies write into. */
export function useChatStreams(
  client: Pick<Client, 'chat'>,
  setChatTree: SetChatTree,
  activeChatId: string,
  tree?: ChatTree | null,
): ChatStreamsApi {
  const handles = useRef(new Map<string, AbortController>());
  const activeRef = useRef(activeChatId);
  const [streams, setStreams] = useState<Record<string, 'running'>>({});
  const [pendingActivity, setPendingActivity] = useState<Record<string, true>>({});
  const treeRef = useRef(tree);

  useEffect(() => {
    activeRef.current = activeChatId;
  }, [activeChatId]);

  // Leaving the page's frame ends every reply.
  useEffect(() => {
    const open = handles.current;
    return () => {
      for (const handle of open.values()) handle.abort();
      open.clear();
    };
  }, []);

  const setTurnsFor = useCallback(
    (chatId: string) => (update: TurnsUpdate) =>
      setChatTree((tree) => (tree ? applyTurnsUpdate(tree, chatId, update) : tree)),
    [setChatTree],
  );

  const streamChat = useCallback(
    async (chatId: string, request: ChatRequest, onEvent: (event: ChatEvent) => void) => {
      const current = treeRef.current;
      if (current && !holdsChat(current, chatId)) throw new DOMException('The chat was deleted', 'AbortError');
      // A newer reply of the same chat supersedes the older one.
      handles.current.get(chatId)?.abort();
      const handle = new AbortController();
      handles.current.set(chatId, handle);
      setStreams((record) => withEntry(record, chatId, 'running' as const));
      try {
        return await client.chat(
          request,
          (event) => {
            if (ACTIVITY_KINDS.has(event.kind) && activeRef.current !== chatId) {
              setPendingActivity((record) => withEntry(record, chatId, true as const));
            }
            onEvent(event);
          },
          handle.signal,
        );
      } finally {
        // A superseded reply ending late leaves the state of its successor alone.
        if (handles.current.get(chatId) === handle) {
          handles.current.delete(chatId);
          setStreams((record) => withoutEntry(record, chatId));
        }
      }
    },
    [client],
  );

  const stop = useCallback((chatId: string) => handles.current.get(chatId)?.abort(), []);

  const markSeen = useCallback((chatId: string) => {
    // Before the next redraw, so an end event arriving meanwhile does not mark the chat being opened.
    activeRef.current = chatId;
    setPendingActivity((record) => withoutEntry(record, chatId));
  }, []);

  const dispose = useCallback((chatId: string) => {
    handles.current.get(chatId)?.abort();
    handles.current.delete(chatId);
    setStreams((record) => withoutEntry(record, chatId));
    setPendingActivity((record) => withoutEntry(record, chatId));
  }, []);

  useEffect(() => {
    treeRef.current = tree;
    if (!tree) return;
    for (const chatId of handles.current.keys()) if (!holdsChat(tree, chatId)) dispose(chatId);
  }, [tree, dispose]);

  return useMemo(
    () => ({
      streams,
      pendingActivity,
      busy: (chatId: string) => streams[chatId] === 'running',
      hasNewActivity: (chatId: string) => pendingActivity[chatId] === true,
      setTurnsFor,
      streamChat,
      stop,
      markSeen,
      dispose,
    }),
    [streams, pendingActivity, setTurnsFor, streamChat, stop, markSeen, dispose],
  );
}
