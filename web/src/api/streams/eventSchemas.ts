// One schema per kind of pushed data: the chat-stream events and the install streams' progress
// here, the live socket's frames and the log records in liveSchemas.ts (the first screen reads
// them), the run journals' records in runEventSchemas.ts. The wire types in events.ts are inferred
// from these, so a type and its check cannot part.
import * as v from '../core/schema';
import { jsonObjectSchema, optional } from './eventFields';
import {
  graphPhaseSchema,
  graphPlanSchema,
  graphRunStatusSchema,
  inviteProposalSchema,
  toolAttemptPhaseSchema,
} from './turnSchemas';

export { logEntrySchema, streamEventSchemas } from './liveSchemas';
export {
  buildEventSchema,
  codingRunEventSchema,
  codingStreamFrameSchema,
  runStreamSnapshotSchema,
} from './runEventSchemas';

const stringList = v.array(v.string());

export const autoSkillSkipSchema = v.object({ source: v.string() });

const graphVerdictSchema = v.object({ accepted: stringList, rejected: stringList, reason: optional(v.string()) });

const graphProvenanceSchema = v.object({
  sourceType: v.string(),
  reference: v.string(),
  observedAt: v.string(),
  cached: optional(v.boolean()),
  contentHash: optional(v.string()),
});

const graphNodeResultSchema = v.object({
  workerId: v.string(),
  summary: v.string(),
  detail: optional(jsonObjectSchema),
  provenance: optional(v.array(graphProvenanceSchema)),
});

const graphReducedSchema = v.object({
  items: v.array(graphNodeResultSchema),
  deduped: v.number(),
  rejected: v.number(),
});

/** The chat events by kind; the record's `kind` is the frame's event name unless the data names its own. */
export const chatEventSchemas = {
  meta: v.object({
    kind: v.literal('meta'),
    personaId: v.string(),
    scope: v.string(),
    model: v.string(),
    skillIds: optional(stringList),
    agentIds: optional(stringList),
    systemIds: optional(stringList),
    autoSkillSkip: optional(autoSkillSkipSchema),
    /** A skill the engine attached by itself because the request attached nothing. */
    autoActivatedSkill: optional(v.omit(inviteProposalSchema, ['kind'])),
    graph: optional(v.boolean()),
    /** Interim; the real run id comes with "graph_spec". */
    runId: optional(v.string()),
  }),
  assistant: v.object({ kind: v.literal('assistant'), text: v.string(), step: v.number() }),
  tool_call: v.object({
    kind: v.literal('tool_call'),
    toolCallId: v.string(),
    toolName: v.string(),
    arguments: jsonObjectSchema,
    step: v.number(),
    systemId: optional(v.string()),
  }),
  tool_result: v.object({
    kind: v.literal('tool_result'),
    toolCallId: v.string(),
    toolName: v.string(),
    result: v.string(),
    isError: v.boolean(),
    denied: v.boolean(),
    step: v.number(),
    systemId: optional(v.string()),
  }),
  tool_attempt: v.object({
    kind: v.literal('tool_attempt'),
    toolCallId: v.string(),
    toolName: v.string(),
    phase: toolAttemptPhaseSchema,
    attempt: v.number(),
    step: v.number(),
    cleanError: optional(v.string()),
    rewritten: optional(jsonObjectSchema),
    ok: optional(v.boolean()),
    result: optional(v.string()),
    systemId: optional(v.string()),
  }),
  done: v.object({ kind: v.literal('done'), text: v.string(), steps: v.number() }),
  budget_pause: v.object({
    kind: v.literal('budget_pause'),
    pauseId: v.string(),
    stepsUsed: optional(v.number()),
    dim: optional(v.string()),
    budget: optional(v.number()),
  }),
  plan_proposed: v.object({ kind: v.literal('plan_proposed'), text: v.string(), step: v.number() }),
  invite_proposed: v.object({
    kind: v.literal('invite_proposed'),
    proposals: v.array(inviteProposalSchema),
    step: optional(v.number()),
  }),
  compacted: v.object({
    kind: v.literal('compacted'),
    phase: v.picklist(['proactive', 'reactive']),
    budget: optional(v.number()),
    beforeTokens: optional(v.number()),
    afterTokens: optional(v.number()),
    recovered: optional(v.boolean()),
    step: optional(v.number()),
  }),
  usage: v.object({
    kind: v.literal('usage'),
    promptTokens: v.number(),
    completionTokens: v.number(),
    totalTokens: v.number(),
    step: optional(v.number()),
  }),
  prompt_estimate: v.object({
    kind: v.literal('prompt_estimate'),
    tokens: v.number(),
    contextWindow: v.number(),
    model: v.string(),
  }),
  error: v.object({ kind: v.literal('error'), err: v.string(), step: optional(v.number()) }),
  graph_spec: v.object({ kind: v.literal('graph_spec'), runId: v.string(), plan: graphPlanSchema }),
  graph_tick: v.object({
    kind: v.literal('graph_tick'),
    runId: v.string(),
    nodeId: optional(v.string()),
    nodeKind: optional(v.picklist(['node.started', 'node.succeeded', 'node.failed', 'node.skipped'])),
    phase: optional(graphPhaseSchema),
  }),
  graph_result: v.object({
    kind: v.literal('graph_result'),
    runId: v.string(),
    status: graphRunStatusSchema,
    phase: graphPhaseSchema,
    answer: optional(v.string()),
    verdict: optional(graphVerdictSchema),
    reduced: optional(graphReducedSchema),
  }),
};

/** Model download progress (every field optional). */
export const ocrProgressSchema = v.object({
  status: optional(v.string()),
  completed: optional(v.number()),
  total: optional(v.number()),
  percent: optional(v.number()),
});

/** Local model runtime install progress (every field optional). */
export const ollamaRuntimeProgressSchema = v.object({
  stage: optional(v.string()),
  completed: optional(v.number()),
  total: optional(v.number()),
  percent: optional(v.number()),
  message: optional(v.string()),
});

/** The "error" frame of both install streams. */
export const installErrorFrameSchema = v.object({ err: v.string() });
