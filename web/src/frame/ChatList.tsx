// The rail's chat list; the compact menu shows the same one and closes once a chat is opened.
import { conversationArea } from './areaLoaders';
import { LazyPart, lazyComponent } from '../ui';
import type { ChatSection } from '../chat';

const WorkspacePanel = lazyComponent(conversationArea, (area) => area.WorkspacePanel);

export function ChatList({ chat, onChatOpened }: { chat: ChatSection; onChatOpened?: () => void }) {
  const { chatTree, activeWorkspace, activeChat } = chat;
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
        onSelectChat={(id) => {
          chat.selectChat(id);
          onChatOpened?.();
        }}
        onCreateChat={() => {
          chat.createChat();
          onChatOpened?.();
        }}
        onRenameChat={chat.renameChat}
        onDeleteChat={chat.deleteChat}
        isChatStreaming={chat.streams.busy}
        hasChatNewActivity={chat.streams.hasNewActivity}
        onChatSeen={chat.streams.markSeen}
      />
    </LazyPart>
  );
}
