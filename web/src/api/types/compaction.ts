// Compaction of a chat's messages to fit the model's context window.

import * as v from '../core/schema';
import type { ChatRole } from './chat';

const CHAT_ROLES = ['system', 'user', 'assistant', 'tool'] as const satisfies readonly ChatRole[];

const CompactMsgSchema = v.object({ role: v.picklist(CHAT_ROLES), content: v.string() });
export type CompactMsg = v.InferOutput<typeof CompactMsgSchema>;

export interface ChatCompactRequest {
  messages: CompactMsg[];
  /** Resolves the context window when contextWindow is unset. */
  model?: string;
  /** Wins over the engine's table by model prefix when greater than 0. */
  contextWindow?: number;
  /** Tokens kept free for the answer; 0: the engine's default. */
  reserve?: number;
}

export const ChatCompactViewSchema = v.object({
  /** May equal the input. */
  messages: v.array(CompactMsgSchema),
  beforeTokens: v.number(),
  afterTokens: v.number(),
  budget: v.number(),
  /** Number of messages removed. */
  dropped: v.number(),
});
export type ChatCompactView = v.InferOutput<typeof ChatCompactViewSchema>;
