// The rail's chat list; the compact menu shows the same one and closes once a chat is opened. The
// frame draws it again on every change of its state (a settings write, the engine's state, each
// piece of a streaming reply); the panel's props stay the same objects unless the tree, the active
// position or a mark changed, so the panel itself is skipped then.
import { useCallback, useEffect, useRef } from 'react';
import { conversationArea } from './areaLoaders';
import { LazyPart, lazyComponent } from '../ui';
import type { ChatSection } from '../chat';

const WorkspacePanel = lazyComponent(conversationArea, (area) => area.WorkspacePanel);

export function ChatList({ chat, onChatOpened }: { chat: ChatSection; onChatOpened?: () => void }) {
  const { chatTree, activeWorkspace, activeChat, selectChat, createChat } = chat;
  const opened = useRef(onChatOpened);
  useEffect(() => {
    opened.current = onChatOpened;
  });
  const onSelectChat = useCallback(
    (id: string) => {
      selectChat(id);
      opened.current?.();
    },
    [selectChat],
  );
  const onCreateChat = useCallback(() => {
    createChat();
    opened.current?.();
  }, [createChat]);
  if (!chatTree || !activeWorkspace || !activeChat) return null;
  return (
    <LazyPart>
      <WorkspacePanel
        tree={chatTree}
        activeWorkspaceId={activeWorkspace.id}
        activeChatId={activeChat.id}
        onSelectWorkspace={chat.selectWorkspace}
        onCreateWorkspace={chat.createWorkspace}
        onRenameWorkspace={chat.renameWorkspace}
        onDeleteWorkspace={chat.deleteWorkspace}
        onSelectChat={onSelectChat}
        onCreateChat={onCreateChat}
        onRenameChat={chat.renameChat}
        onDeleteChat={chat.deleteChat}
        isChatStreaming={chat.streams.busy}
        hasChatNewActivity={chat.streams.hasNewActivity}
        onChatSeen={chat.streams.markSeen}
      />
    </LazyPart>
  );
}
