// Published flows: versioned node graphs that the engine runs on a schedule
// and delivers to the flow's own chat. A definition is sent back whole when it is published
// again, so its records keep every field the engine sent, known or not.

import * as v from '../core/schema';

export type FlowWireNodeKind = 'schedule-trigger' | 'ai' | 'landscape' | 'visualization';

export const FlowWireConfigSchema = v.looseObject({
  /** schedule-trigger */
  cron: v.optional(v.string()),
  timezone: v.optional(v.string()),
  /** ai: the prompt */
  text: v.optional(v.string()),
  /** ai: model id; empty: the default */
  model: v.optional(v.string()),
  skillIDs: v.optional(v.array(v.string())),
  agentIDs: v.optional(v.array(v.string())),
  /** visualization: "generate" (default) or "embed" */
  vizMode: v.optional(v.string()),
  /** visualization, embed mode: the saved dashboard */
  dashboardID: v.optional(v.string()),
  /** visualization, generate mode: theme name */
  theme: v.optional(v.string()),
  /** landscape: package scope, e.g. "$ZDEMO" */
  catalogID: v.optional(v.string()),
});
export type FlowWireConfig = v.InferOutput<typeof FlowWireConfigSchema>;

export const FlowWireNodeSchema = v.looseObject({
  id: v.string(),
  /** A kind this interface does not know is kept and shown as such. */
  kind: v.custom<FlowWireNodeKind>((kind) => typeof kind === 'string'),
  config: FlowWireConfigSchema,
  /** Canvas coordinates. */
  position: v.object({ x: v.number(), y: v.number() }),
});

export const FlowWireEdgeSchema = v.looseObject({
  source: v.string(),
  target: v.string(),
});

export const FlowWireDefSchema = v.looseObject({
  id: v.string(),
  name: v.string(),
  version: v.number(),
  nodes: v.array(FlowWireNodeSchema),
  edges: v.array(FlowWireEdgeSchema),
  /** Reserved. */
  watcher: v.optional(v.unknown()),
});
export type FlowWireDef = v.InferOutput<typeof FlowWireDefSchema>;

export const FlowRegisterResultSchema = v.object({
  ok: v.literal(true),
  id: v.string(),
});
export type FlowRegisterResult = v.InferOutput<typeof FlowRegisterResultSchema>;

export const FlowRunSummarySchema = v.object({
  runId: v.string(),
  flowId: v.string(),
  status: v.string(),
  delivered: v.boolean(),
  /** Why nothing was delivered. */
  suppressedReason: v.optional(v.string()),
});
export type FlowRunSummary = v.InferOutput<typeof FlowRunSummarySchema>;

export const FlowRunResultSchema = v.object({
  ...FlowRunSummarySchema.entries,
  /** The model's text. */
  output: v.optional(v.string()),
  /** Reserved, empty. */
  reportHtml: v.optional(v.string()),
  /** The flow's own chat. */
  chatId: v.optional(v.string()),
});
export type FlowRunResult = v.InferOutput<typeof FlowRunResultSchema>;
