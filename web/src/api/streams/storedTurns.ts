// A chat turn as the chat tree stores it: what the folding of its events made, so its fields are
// checked with the events' own schemas. A stored turn of the wrong shape (written by an older
// page that folded a wrong event as sent) is mended where the tree is read: every field that
// has its shape is kept, the others are left out, so the chat opens and is written back sound.
import * as v from '../core/schema';
import { check } from './checkEvent';
import { jsonObjectSchema, optional } from './eventFields';
import {
  graphPhaseSchema,
  graphPlanSchema,
  graphRunStatusSchema,
  inviteProposalSchema,
  toolAttemptPhaseSchema,
} from './turnSchemas';

export const toolAttemptSchema = v.object({
  phase: toolAttemptPhaseSchema,
  attempt: v.number(),
  cleanError: optional(v.string()),
  rewritten: optional(jsonObjectSchema),
  ok: optional(v.boolean()),
  result: optional(v.string()),
});

export const chatToolInteractionSchema = v.object({
  toolCallId: v.string(),
  toolName: v.string(),
  args: optional(jsonObjectSchema),
  result: optional(v.string()),
  isError: optional(v.boolean()),
  denied: optional(v.boolean()),
  /** The system the call ran on (multi-system turns). */
  systemId: optional(v.string()),
  /** Self-repair steps of the call. */
  attempts: optional(v.array(toolAttemptSchema)),
});

export const graphNodeStatusSchema = v.picklist(['pending', 'running', 'succeeded', 'failed', 'skipped', 'rejected']);

export const graphTurnStateSchema = v.object({
  runId: v.string(),
  /** Set once. */
  plan: graphPlanSchema,
  /** Derived once from the workers' dependsOn. */
  edges: v.array(v.object({ source: v.string(), target: v.string() })),
  /** Computed once from level and lane. */
  positions: v.record(v.string(), v.object({ x: v.number(), y: v.number() })),
  nodeStatus: v.record(v.string(), graphNodeStatusSchema),
  phase: graphPhaseSchema,
  /** Set by "graph_result". */
  status: optional(graphRunStatusSchema),
});

/** The fields of a turn besides its id, role and content, each checked on its own. */
const turnFields = {
  tools: optional(v.array(chatToolInteractionSchema)),
  /** Still streaming. */
  pending: optional(v.boolean()),
  error: optional(v.string()),
  /** Stopped by the user. */
  stopped: optional(v.boolean()),
  createdAt: optional(v.string()),
  plan: optional(v.object({ text: v.string(), status: v.picklist(['pending', 'approved']) })),
  /** One to three proposals, highest confidence first. */
  invite: optional(v.object({ proposals: v.array(inviteProposalSchema), status: v.literal('pending') })),
  budgetPause: optional(
    v.object({
      pauseId: v.string(),
      /** Chat pauses. */
      stepsUsed: optional(v.number()),
      /** Graph pauses. */
      dim: optional(v.string()),
      status: v.picklist(['pending', 'continued', 'stopped']),
    }),
  ),
  /** Sum of the turn's "usage" events; absent when the provider reported none. */
  usage: optional(v.object({ promptTokens: v.number(), completionTokens: v.number(), totalTokens: v.number() })),
  promptEstimate: optional(v.object({ tokens: v.number(), contextWindow: v.number() })),
  /** Only on an agent-graph turn. */
  graph: optional(graphTurnStateSchema),
};

export const chatTurnSchema = v.object({
  id: v.string(),
  role: v.picklist(['user', 'assistant']),
  content: v.string(),
  ...turnFields,
});

type ChatTurn = v.InferOutput<typeof chatTurnSchema>;

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** What of a turn of the wrong shape has its shape; a tool list keeps the entries that have theirs. */
function mendedTurn(raw: unknown, freshId: () => string): ChatTurn {
  const stored = isRecord(raw) ? raw : {};
  const turn: Record<string, unknown> = {
    id: typeof stored.id === 'string' && stored.id !== '' ? stored.id : freshId(),
    role: stored.role === 'user' ? 'user' : 'assistant',
    content: typeof stored.content === 'string' ? stored.content : '',
  };
  for (const [field, schema] of Object.entries(turnFields)) {
    const value = stored[field];
    if (value === undefined || value === null) continue;
    if (field === 'tools' && Array.isArray(value)) {
      turn.tools = value.filter((tool) => v.is(chatToolInteractionSchema, tool));
      continue;
    }
    if (v.is(schema, value)) turn[field] = value;
  }
  return turn as ChatTurn;
}

/** Lists read before and found sound, or mended: a tree is read again on every merge, its lists mostly the same. */
const readLists = new WeakSet<readonly unknown[]>();

/**
 * The stored turns as the interface reads them: the very same list when every turn has its shape
 * (so reading a sound tree changes nothing), else the list with each wrong turn mended and a
 * console warning that says which and why.
 */
export function readStoredTurns(turns: readonly unknown[], freshId: () => string): ChatTurn[] {
  if (readLists.has(turns)) return turns as ChatTurn[];
  let read: ChatTurn[] | undefined;
  turns.forEach((turn, index) => {
    const checked = check(chatTurnSchema, turn);
    if (checked.ok) {
      read?.push(turn as ChatTurn);
      return;
    }
    read ??= turns.slice(0, index) as ChatTurn[];
    const mended = mendedTurn(turn, freshId);
    console.warn(`chat tree: turn ${mended.id} mended (${checked.why})`);
    read.push(mended);
  });
  const result = read ?? (turns as ChatTurn[]);
  readLists.add(result);
  return result;
}
