// The chat area's part that comes with the chat view, loaded on first use: the send pipeline, the
// event fold, the context estimates and compaction.
export { historyFrom, type ContextMessage } from './model/history';
export {
  calibratedEstimate,
  calibrateRatio,
  compactionNotice,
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
