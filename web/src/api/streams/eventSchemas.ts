// One schema per kind of pushed data: the chat-stream events, the live socket's frames, the
// run-journal records, the log records and the install streams' progress. The wire types in
// events.ts are inferred from these, so a type and its check cannot part.
import * as v from '../core/schema';

/** An optional field: absent, or null as an engine writes an empty one, reads as absent. */
export function optional<S extends v.GenericSchema>(schema: S) {
  return v.pipe(
    v.nullish(schema),
    v.transform((value) => value ?? undefined),
  );
}

function isJSONObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** A JSON object of no fixed shape, taken as it is (not copied: tool arguments can be large). */
export const jsonObjectSchema = v.custom<Record<string, unknown>>(isJSONObject, 'a JSON object');

const stringList = v.array(v.string());

export const autoSkillSkipSchema = v.object({ source: v.string() });

export const inviteProposalSchema = v.object({
  kind: v.picklist(['skill', 'agent']),
  id: v.string(),
  title: v.string(),
  icon: v.string(),
  reason: optional(v.string()),
  confidence: optional(v.number()),
});

export const graphPhaseSchema = v.picklist(['created', 'plan', 'execute', 'verify', 'reduce', 'synthesize', 'done']);

export const graphWorkerSpecSchema = v.object({
  id: v.string(),
  role: v.string(),
  objective: v.string(),
  dependsOn: optional(stringList),
  systemPrompt: optional(v.string()),
  tools: optional(stringList),
});

export const graphPlanSchema = v.object({ objective: v.string(), workers: v.array(graphWorkerSpecSchema) });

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

export const toolAttemptPhaseSchema = v.picklist([
  'clean_error',
  'rewritten',
  'retried',
  'schema_fetched',
  'field_corrected',
]);

export const graphRunStatusSchema = v.picklist(['completed', 'blocked', 'failed', 'cancelled']);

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

export const engineStateViewSchema = v.object({
  state: v.picklist(['ready', 'unavailable', 'restarting', 'stopped', 'cold']),
  personaId: v.string(),
  workspaceId: v.string(),
  /** Why the engine is unavailable; empty when ready. */
  startupError: optional(v.string()),
  /** Path of the SAP tool server executable the engine starts. */
  sidecarBinary: optional(v.string()),
});

export const toolEventSchema = v.object({ RequestID: v.string(), Kind: v.string(), Data: v.unknown() });

export const flowDeliveryEventSchema = v.object({
  flowId: v.string(),
  runId: v.string(),
  title: v.string(),
  body: optional(v.string()),
  status: v.string(),
  at: optional(v.string()),
});

export const flowBudgetPauseEventSchema = v.object({
  pauseId: v.string(),
  runId: v.string(),
  flowId: optional(v.string()),
  flowName: optional(v.string()),
  dim: v.string(),
});

export const connectProgressEventSchema = v.object({
  runId: v.string(),
  /** Stable step id, e.g. "well-known.probe". */
  phase: v.string(),
  status: v.picklist(['start', 'done', 'fail', 'info']),
  message: v.string(),
  /** Technical detail; never a credential. */
  detail: optional(v.string()),
  atMs: v.number(),
});

/** The live socket's frames by kind, each with the one field its kind carries. */
export const streamEventSchemas = {
  state: v.object({ kind: v.literal('state'), state: engineStateViewSchema }),
  event: v.object({ kind: v.literal('event'), event: toolEventSchema }),
  'flow-delivered': v.object({ kind: v.literal('flow-delivered'), flowDelivery: flowDeliveryEventSchema }),
  'flow-budget-pause': v.object({ kind: v.literal('flow-budget-pause'), budgetPause: flowBudgetPauseEventSchema }),
  'connect-progress': v.object({ kind: v.literal('connect-progress'), connectProgress: connectProgressEventSchema }),
  shutdown: v.object({ kind: v.literal('shutdown'), shutdown: optional(v.boolean()) }),
};

export const runStreamSnapshotSchema = v.object({ lastSeq: v.number(), phase: v.string() });

export const codingRunEventSchema = v.object({
  /** Journal sequence number. */
  seq: v.number(),
  /** e.g. "run.failed", "budget.hit", "run.stale", "sap.write.started" */
  kind: v.string(),
  transition: optional(v.string()),
  phase: v.string(),
  occurredAt: v.string(),
  actor: optional(v.string()),
  /** A reason text, {objects: [...]} or another record; passed on unchanged. */
  detail: optional(v.unknown()),
});

export const codingStreamFrameSchema = v.object({
  /** Increasing cursor, used as `after` on reconnection. */
  seq: v.number(),
  kind: v.picklist(['event', 'output']),
  /** With "event". */
  event: optional(codingRunEventSchema),
  /** With "output": a line the coding agent's process wrote. */
  stream: optional(v.picklist(['stdout', 'stderr'])),
  text: optional(v.string()),
  ts: optional(v.string()),
});

/** Forward order as listed, from "created" to "completed". */
export const buildPhaseSchema = v.picklist([
  'created',
  'brief',
  'spec',
  'domain',
  'architecture',
  'awaiting-spec-approval',
  'contract',
  'plan',
  'awaiting-plan-approval',
  'implement',
  'gates',
  'review',
  'awaiting-review-approval',
  'awaiting-final-approval',
  'completed',
  'failed',
  'cancelled',
  'stale',
]);

/** The ten stages, in forward order. */
export const BUILD_STAGES = [
  'brief',
  'spec',
  'domain',
  'architecture',
  'contract',
  'plan',
  'implement',
  'gates',
  'review',
  'approval',
] as const;
export const buildStageIDSchema = v.picklist(BUILD_STAGES);

export const buildEventSchema = v.object({
  seq: v.number(),
  kind: v.string(),
  transition: optional(v.string()),
  phase: buildPhaseSchema,
  /** Lets the view file each event under its stage card. */
  stage: optional(buildStageIDSchema),
  occurredAt: v.string(),
  actor: optional(v.string()),
  runId: optional(v.string()),
  detail: optional(v.unknown()),
});

export const logEntrySchema = v.object({
  /** Key against duplicates; records made by this interface begin with "fe-". */
  id: v.string(),
  /** Milliseconds since the epoch. */
  ts: v.number(),
  level: v.picklist(['debug', 'info', 'warn', 'error']),
  /** "backend" is the engine, "frontend" this interface, "sidecar" the error output of the engine's child processes. */
  src: v.picklist(['backend', 'frontend', 'sidecar']),
  msg: v.string(),
  /** Length (2 or more) of a run of identical records folded into one. */
  count: optional(v.number()),
});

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
