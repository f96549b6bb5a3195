// Chat history (stored by the engine, owned and written back whole by this interface), the chat
// request and a budget pause's answer; attachments and compaction are in attachments.ts and
// compaction.ts.

import * as v from '../core/schema';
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

/**
 * A stored turn as the tree's answer carries it: the tree's repair reads each one with the turn
 * checks and mends a wrong one, so here it stands as it came.
 */
const storedTurn = v.custom<ChatTurn>(() => true);

// The fields the tree's repair fills in (ids, names, titles, the active position, lists that are
// missing) are read as empty here, so that the repair, not the check, decides what they become.
const missingText = v.nullish(v.string(), '');
const listOr = <S extends v.GenericSchema>(item: S) => v.nullish(v.array(item), () => []);

const ChatSchema = v.looseObject({
  id: missingText,
  title: missingText,
  turns: listOr(storedTurn),
  /** SAP systems for multi-system routing; empty or absent: the engine's active system. */
  systemIds: v.optional(v.array(v.string())),
  agentIds: v.optional(v.array(v.string())),
  /** Older single-agent form, still read; new writes use agentIds. */
  agentId: v.optional(v.string()),
  skillIds: v.optional(v.array(v.string())),
  /** When non-empty the turn may use only these; empty or absent: all configured connectors. */
  connectorIds: v.optional(v.array(v.string())),
  createdAt: v.optional(v.string()),
  updatedAt: v.optional(v.string()),
});
export type Chat = v.InferOutput<typeof ChatSchema>;

/** A named group of chats (not the engine's file-system workspace). */
const ChatWorkspaceSchema = v.looseObject({
  id: missingText,
  name: missingText,
  chats: listOr(ChatSchema),
  createdAt: v.optional(v.string()),
  updatedAt: v.optional(v.string()),
});
export type ChatWorkspace = v.InferOutput<typeof ChatWorkspaceSchema>;

/**
 * The chat tree as GET /api/chats answers it: a record whose workspaces (when it has any) hold
 * records of chats and turns. A record with no workspace list reads as one with an empty list,
 * which the repair seeds; anything else that is not such a tree fails the check.
 */
export const ChatTreeSchema = v.looseObject({
  workspaces: listOr(ChatWorkspaceSchema),
  activeWorkspaceId: missingText,
  activeChatId: missingText,
});
export type ChatTree = v.InferOutput<typeof ChatTreeSchema>;

/** The engine's chat tree as it came (its bytes compared with a later copy) and the tree it holds, checked. */
export interface ChatTreeAnswer {
  body: Blob;
  tree: ChatTree;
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

export const BudgetPauseResolutionSchema = v.object({ resolved: v.boolean() });
export type BudgetPauseResolution = v.InferOutput<typeof BudgetPauseResolutionSchema>;
