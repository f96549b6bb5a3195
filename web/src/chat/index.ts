// The chat area: the chat tree and its write-back and the per-chat stream owner, which the frame
// holds from the start; the send pipeline the chat view drives is in views.ts.
export { seedChatTree } from './model/chatTree';
export { ChatDrafts } from './model/drafts';
export { replaceChatTurns, type TurnsUpdate } from './model/chatTurns';
export { useChatStreams, type ChatStreamsApi, type SetChatTree } from './useChatStreams';
export { useChatSection, type ChatSection } from './useChatSection';
