// The frame's chat section: the chat tree with its load and debounced write-back, the per-chat
// streams and drafts, the values derived from the active position and the user's operations on
// the tree. The engine's tree is read and written here only, through the one write-back; pages
// of this browser tell each other of each save, so each takes the other's change in at once.
import { useCallback, useEffect, useMemo, useRef, useState, useSyncExternalStore } from 'react';
import type { Chat, ChatTree, ChatWorkspace, Client } from '../api';
import { activeChat, activeWorkspace, chatList, prepareLoadedChatTree, type ChatListField } from './model/chatTree';
import { ChatDrafts } from './model/drafts';
import { newChatId, newWorkspaceId, nowIso } from './model/ids';
import { mergeReloadedTree } from './model/reload';
import { mergeChatTrees } from './model/treeMerge';
import * as ops from './model/treeOperations';
import { ChatTreeWriteBack } from './model/writeBack';
import { useChatStreams, type ChatStreamsApi, type SetChatTree } from './useChatStreams';
import type { QuitWaiter } from '../desktop/useQuitOffer';
import { useLeaveGuard } from './useLeaveGuard';
import { usePageHide } from './usePageHide';

export type ChatSectionClient = Pick<Client, 'getChatsBody' | 'getChatsBodyIfChanged' | 'saveChats' | 'chat'>;

/** The channel on which pages of this browser announce a save of the chat tree. */
export const CHATS_CHANNEL = 'orvia.chats';

export interface ChatSection {
  /** Absent until the engine's answer arrives. */
  chatTree: ChatTree | null;
  setChatTree: SetChatTree;
  activeWorkspace?: ChatWorkspace;
  activeChat?: Chat;
  systemIds: readonly string[];
  connectorIds: readonly string[];
  agentIds: readonly string[];
  skillIds: readonly string[];
  streams: ChatStreamsApi;
  /** True while a change of the tree is not yet known to be stored by the engine. */
  chatsUnsaved: boolean;
  /** "Chats not saved yet — retrying": a write failed, or one has hung for a while. */
  chatsRetrying: boolean;
  /** Of those, a write putting back this page's changes another page's late write took away. */
  chatsRetryingRepair: boolean;
  /** The last load of the tree failed while none is loaded. */
  chatsLoadFailed: boolean;
  /** The chats' writer the desktop program's end waits for; a reload while they are unsaved asks first. */
  leave: QuitWaiter;
  /** Each chat's unsent draft, kept while the program runs. */
  drafts: ChatDrafts;
  /** One boot run's load of the tree; a failure leaves the tree as it was (and is shown while none is loaded). */
  loadChatTree(): void;
  createWorkspace(): void;
  renameWorkspace(workspaceId: string, name: string): void;
  deleteWorkspace(workspaceId: string): void;
  selectWorkspace(workspaceId: string): void;
  createChat(): void;
  renameChat(chatId: string, title: string): void;
  deleteChat(chatId: string): void;
  selectChat(chatId: string): void;
  handleSetSystemIds(ids: readonly string[]): void;
  handleSetConnectorIds(ids: readonly string[]): void;
  setActiveAgents(ids: readonly string[]): void;
  setActiveSkills(ids: readonly string[]): void;
}

function fresh(): ops.Fresh {
  return { workspaceId: newWorkspaceId(), chatId: newChatId(), now: nowIso() };
}

/** `showChat` switches the frame to the chat view. */
export function useChatSection(client: ChatSectionClient, showChat: () => void): ChatSection {
  const [chatTree, setTree] = useState<ChatTree | null>(null);
  const setChatTree = useCallback<SetChatTree>((update) => setTree(update), []);
  const current = chatTree ? activeChat(chatTree) : undefined;
  const streams = useChatStreams(client, setChatTree, current?.id ?? '', chatTree);

  // The latest committed tree and running replies, for decisions made outside an update.
  const treeRef = useRef(chatTree);
  const runningRef = useRef(streams.streams);
  useEffect(() => {
    treeRef.current = chatTree;
    runningRef.current = streams.streams;
  }, [chatTree, streams.streams]);

  const running = useCallback(() => new Set(Object.keys(runningRef.current)), []);
  const channel = useRef<BroadcastChannel | undefined>(undefined);
  const writeBack = useMemo(
    () =>
      new ChatTreeWriteBack((...save) => client.saveChats(...save), {
        read: (known, signal) => client.getChatsBodyIfChanged(known, signal),
        adopt: (change) => setTree((tree) => (tree ? change(tree) : tree)),
        running,
        saved: () => channel.current?.postMessage('saved'),
      }),
    [client, running],
  );
  useEffect(() => {
    if (chatTree) writeBack.schedule(chatTree);
  }, [chatTree, writeBack]);
  useEffect(() => {
    const pages = typeof BroadcastChannel === 'function' ? new BroadcastChannel(CHATS_CHANNEL) : undefined;
    if (pages) pages.onmessage = () => writeBack.sync();
    channel.current = pages;
    return () => {
      channel.current = undefined;
      pages?.close();
      writeBack.stop();
    };
  }, [writeBack]);
  const chatsUnsaved = useSyncExternalStore(writeBack.subscribe, () => writeBack.unsaved);
  const chatsRetrying = useSyncExternalStore(writeBack.subscribe, () => writeBack.retrying);
  const chatsRetryingRepair = useSyncExternalStore(writeBack.subscribe, () => writeBack.retryingRepair);
  const [chatsLoadFailed, setLoadFailed] = useState(false);
  usePageHide(useCallback(() => void writeBack.flush({ keepalive: true }), [writeBack]));
  // The desktop program waits for this write before it stops the engine.
  const leave = useLeaveGuard(writeBack);
  const [drafts] = useState(() => new ChatDrafts());

  const loadChatTree = useCallback(() => {
    // What a reply streamed since the last write goes out before the fresh answer replaces it.
    void writeBack.flush();
    client
      .getChatsBody()
      // This page's own older save, applied late: the page's tree is written over it, not replaced.
      .then(async (answer) => ((await writeBack.ownLateSave(answer.body)) ? undefined : answer))
      .then((loaded) => {
        setLoadFailed(false);
        if (!loaded) return;
        const { body, tree: answer } = loaded;
        // What this page changed since it last knew the engine's copy stays over the answer.
        const base = writeBack.engineTree;
        writeBack.loaded(answer, body);
        setTree((tree) =>
          tree && base
            ? mergeChatTrees(base, tree, prepareLoadedChatTree(answer), running()).tree
            : mergeReloadedTree(tree, answer, running()),
        );
      })
      .catch(() => setLoadFailed(true));
  }, [client, writeBack, running]);

  const update = useCallback(
    (change: (tree: ChatTree) => ChatTree) => setTree((tree) => (tree ? change(tree) : tree)),
    [],
  );
  const { dispose } = streams;

  const operations = useMemo(() => {
    const setList = (field: ChatListField) => (ids: readonly string[]) => {
      const now = nowIso();
      update((tree) => ops.setChatList(tree, field, ids, now));
    };
    return {
      createWorkspace() {
        if (!treeRef.current) return;
        const made = fresh();
        update((tree) => ops.createWorkspace(tree, made));
        showChat();
      },
      renameWorkspace(workspaceId: string, name: string) {
        const now = nowIso();
        update((tree) => ops.renameWorkspace(tree, workspaceId, name, now));
      },
      deleteWorkspace(workspaceId: string) {
        const doomed = treeRef.current?.workspaces.find((ws) => ws.id === workspaceId);
        for (const chat of doomed?.chats ?? []) {
          dispose(chat.id);
          drafts.drop(chat.id);
        }
        const made = fresh();
        update((tree) => ops.deleteWorkspace(tree, workspaceId, made));
      },
      selectWorkspace(workspaceId: string) {
        update((tree) => ops.selectWorkspace(tree, workspaceId));
      },
      createChat() {
        if (!treeRef.current) return;
        const made = fresh();
        update((tree) => ops.createChat(tree, made));
        showChat();
      },
      renameChat(chatId: string, title: string) {
        const now = nowIso();
        update((tree) => ops.renameChat(tree, chatId, title, now));
      },
      deleteChat(chatId: string) {
        const tree = treeRef.current;
        if (tree && activeWorkspace(tree)?.chats.some((chat) => chat.id === chatId)) {
          dispose(chatId);
          drafts.drop(chatId);
        }
        const made = fresh();
        update((latest) => ops.deleteChat(latest, chatId, made));
      },
      selectChat(chatId: string) {
        const tree = treeRef.current;
        if (!tree || !activeWorkspace(tree)?.chats.some((chat) => chat.id === chatId)) return;
        update((latest) => ops.selectChat(latest, chatId));
        showChat();
      },
      handleSetSystemIds: setList('systemIds'),
      handleSetConnectorIds: setList('connectorIds'),
      setActiveAgents: setList('agentIds'),
      setActiveSkills: setList('skillIds'),
    };
  }, [update, dispose, drafts, showChat]);

  return {
    chatTree,
    setChatTree,
    activeWorkspace: chatTree ? activeWorkspace(chatTree) : undefined,
    activeChat: current,
    systemIds: chatList(current, 'systemIds'),
    connectorIds: chatList(current, 'connectorIds'),
    agentIds: chatList(current, 'agentIds'),
    skillIds: chatList(current, 'skillIds'),
    streams,
    chatsUnsaved,
    chatsRetrying,
    chatsRetryingRepair,
    chatsLoadFailed: chatsLoadFailed && !chatTree,
    leave,
    drafts,
    loadChatTree,
    ...operations,
  };
}
