// The chat area's part that comes with the chat view, loaded on first use: the send pipeline, the
// event fold, the context estimates and compaction.
export { type ContextMessage } from './model/history';
export {
  contextGauge,
  contextWindow,
  DEFAULT_CONTEXT_BUDGET,
  estimateTokens,
  formatContextLabel,
} from './model/contextTokens';
export { onCompactNow } from './model/compaction';
export { foldTurn } from './model/foldChatEvent';
export { signInBlocksSend } from './model/sendPipeline';
export { runReply, sendBasisOf, type ReplyEnv } from './model/runReply';
export { useChatSend, type ChatSend } from './useChatSend';
