// The chat area: the chat tree and its write-back, the per-chat stream owner, the context
// estimates and compaction, the event fold and the send pipeline.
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
export { newChatId, newWorkspaceId, nowIso, rid } from './model/ids';
export { CHAT_TITLE_LIMIT, deriveChatTitle, replaceChatTurns, type TurnsUpdate } from './model/chatTurns';
export { historyFrom, type ContextMessage } from './model/history';
export {
  calibratedEstimate,
  calibrateRatio,
  compactionNotice,
  CONTEXT_WINDOW_FALLBACK,
  contextGauge,
  contextWindow,
  DEFAULT_CONTEXT_BUDGET,
  estimateTokens,
  formatContextLabel,
  PER_MESSAGE_OVERHEAD,
  REPLY_PRIMING_TOKENS,
  TOKENS_PER_CHAR_BYTE,
  type ContextGauge,
  type ContextGaugeInput,
} from './model/contextTokens';
export { onCompactNow, type CompactNowInput, type SendingGuard } from './model/compaction';
export { useChatStreams, type ChatStreamsApi, type SetChatTree } from './useChatStreams';
export { useChatSection, type ChatSection, type ChatSectionClient } from './useChatSection';
export {
  chatEventEffects,
  foldChatEvent,
  foldTurn,
  type FoldContext,
  type FoldEffects,
  type FoldResult,
} from './model/foldChatEvent';
export {
  approvedPlanText,
  buildChatRequest,
  endUnfinishedTurn,
  hasPendingPlan,
  SEND_BLOCKED,
  sendDisabledReason,
  signInBlocksSend,
  type RequestBasis,
  type RequestPart,
  type SignInView,
} from './model/sendPipeline';
export {
  OCR_POLL_INTERVAL_MS,
  OCR_RESOLVE_DEADLINE_MS,
  resolveAttachmentOcr,
  uploadFiles,
} from './model/attachmentText';
export { runReply, sendBasisOf, type ReplyEnv } from './model/runReply';
export { useChatSend, type ChatSend, type ChatSendOptions } from './useChatSend';
