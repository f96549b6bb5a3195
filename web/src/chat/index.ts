// The chat area: the chat tree and its write-back and the per-chat stream owner, which the frame
// holds from the start; the send pipeline the chat view drives is in views.ts.
export {
  activeChat,
  activeWorkspace,
  chatList,
  prepareLoadedChatTree,
  repairChatTree,
  scrubPendingTurns,
  seedChatTree,
  type ChatListField,
} from './model/chatTree';
export { ChatDrafts, type ChatDraft } from './model/drafts';
export { newChatId, newWorkspaceId, nowIso, rid } from './model/ids';
export { CHAT_TITLE_LIMIT, deriveChatTitle, replaceChatTurns, type TurnsUpdate } from './model/chatTurns';
export { useChatStreams, type ChatStreamsApi, type SetChatTree } from './useChatStreams';
export { useChatSection, type ChatSection, type ChatSectionClient } from './useChatSection';
