// Chat history (stored by the engine, owned and written back whole by this interface),
// the chat request, attachments and compaction.

import type * as v from 'valibot';
import type {
  chatToolInteractionSchema,
  chatTurnSchema,
  graphNodeStatusSchema,
  graphTurnStateSchema,
  toolAttemptSchema,
} from '../streams/storedTurns';

export type ChatRole = 'system' | 'user' | 'assistant' | 'tool';

export type ToolAttempt = v.InferOutput<typeof toolAttemptSchema>;
export type ChatToolInteraction = v.InferOutput<typeof chatToolInteractionSchema>;
export type GraphNodeStatus = v.InferOutput<typeof graphNodeStatusSchema>;
export type GraphTurnState = v.InferOutput<typeof graphTurnStateSchema>;
export type ChatTurn = v.InferOutput<typeof chatTurnSchema>;
export type ChatTurnBudgetPause = NonNullable<ChatTurn['budgetPause']>;
export type ChatTurnUsage = NonNullable<ChatTurn['usage']>;

export interface Chat {
  id: string;
  title: string;
  turns: ChatTurn[];
  /** SAP systems for multi-system routing; empty or absent: the engine's active system. */
  systemIds?: string[];
  agentIds?: string[];
  /** Older single-agent form, still read; new writes use agentIds. */
  agentId?: string;
  skillIds?: string[];
  /** When non-empty the turn may use only these; empty or absent: all configured connectors. */
  connectorIds?: string[];
  createdAt?: string;
  updatedAt?: string;
}

/** A named group of chats (not the engine's file-system workspace). */
export interface ChatWorkspace {
  id: string;
  name: string;
  chats: Chat[];
  createdAt?: string;
  updatedAt?: string;
}

export interface ChatTree {
  workspaces: ChatWorkspace[];
  activeWorkspaceId: string;
  activeChatId: string;
}

export interface SaveChatsOptions {
  /** The request outlives the page (sent while the page goes away). */
  keepalive?: boolean;
  /** Ends the request (a write given up after its time limit). */
  signal?: AbortSignal;
}

export interface ChatMessage {
  role: ChatRole;
  content: string;
}

export interface ChatAttachment {
  id?: string;
  name: string;
  /** Extracted text. */
  text?: string;
}

export interface ChatRequest {
  messages: ChatMessage[];
  skillIds?: string[];
  agentIds?: string[];
  /** Older single-agent form, still accepted by the engine. */
  agentId?: string;
  scope?: string;
  model?: string;
  attachments?: ChatAttachment[];
  /** One id: the target system; two or more: per-call routing; empty or absent: the active system. */
  systemIds?: string[];
  connectorIds?: string[];
  /** The skill chosen automatically on an earlier turn, sent back so the choice is reused. */
  autoSkill?: string;
  /** Resending after a dismissed invitation: answer with the base persona, propose nothing again. */
  skipAutoAttach?: boolean;
  /** Groups the turn's events into one Mind session. */
  chatId?: string;
  buildMode?: boolean;
  projectId?: string;
  planMode?: boolean;
  webSearch?: boolean;
}

export interface Attachment {
  /** The upload's id. */
  id?: string;
  name: string;
  /** Bytes. */
  size?: number;
  mime?: string;
  /** Extracted text. */
  text?: string;
  /** True while local OCR runs; poll ocrAttachmentText until it ends. */
  ocrPending?: boolean;
}

export interface OCRTextResult {
  state: 'pending' | 'done' | 'failed';
  text?: string;
  source?: string;
}

export interface CompactMsg {
  role: ChatRole;
  content: string;
}

export interface ChatCompactRequest {
  messages: CompactMsg[];
  /** Resolves the context window when contextWindow is unset. */
  model?: string;
  /** Wins over the engine's table by model prefix when greater than 0. */
  contextWindow?: number;
  /** Tokens kept free for the answer; 0: the engine's default. */
  reserve?: number;
}

export interface ChatCompactView {
  /** May equal the input. */
  messages: CompactMsg[];
  beforeTokens: number;
  afterTokens: number;
  budget: number;
  /** Number of messages removed. */
  dropped: number;
}

export interface BudgetPauseResolution {
  resolved: boolean;
}
