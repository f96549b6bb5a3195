// Engine state, personas, tools and the raw tool call. The tool orchestrator's records
// (CallResult, DenialResult, ToolEvent) keep the engine's upper camel case.

import * as v from '../core/schema';
import { engineStateViewSchema, toolEventSchema } from '../streams/eventSchemas';
import { absentIfWrong } from './wire';

export type EngineStateView = v.InferOutput<typeof engineStateViewSchema>;

/** "cold" is a healthy engine that has not served its first call yet. */
export type EngineState = EngineStateView['state'];

const BoundSystemViewSchema = v.object({
  sid: v.string(),
  client: v.string(),
  alias: v.optional(v.string()),
  folder: v.string(),
  /** An opaque credential reference, never a secret. */
  credential: v.string(),
  env: v.optional(v.string()),
});

const WorkspaceViewSchema = v.object({
  id: v.string(),
  name: v.optional(v.string()),
  root: v.optional(v.string()),
  systems: v.optional(v.array(BoundSystemViewSchema)),
});
export type WorkspaceView = v.InferOutput<typeof WorkspaceViewSchema>;

export const PersonaSummarySchema = v.object({
  id: v.string(),
  displayName: v.string(),
  description: v.string(),
  scopes: v.array(v.string()),
  safetyLabel: v.string(),
  readOnly: v.boolean(),
  guardedWrite: v.boolean(),
});
export type PersonaSummary = v.InferOutput<typeof PersonaSummarySchema>;

export const StateResponseSchema = v.object({
  engine: engineStateViewSchema,
  workspace: WorkspaceViewSchema,
  personas: v.array(PersonaSummarySchema),
});
export type StateResponse = v.InferOutput<typeof StateResponseSchema>;

/** GET /api/personas: the list under `personas`, empty when absent. */
export const PersonasAnswerSchema = v.object({
  personas: v.optional(v.array(PersonaSummarySchema), () => []),
});

export const EffectiveToolsViewSchema = v.object({
  personaId: v.string(),
  scope: v.optional(v.string()),
  /** The tool names the persona may use in the scope. */
  whitelist: v.array(v.string()),
  safetyLabel: v.string(),
  readOnly: v.boolean(),
});
export type EffectiveToolsView = v.InferOutput<typeof EffectiveToolsViewSchema>;

export interface CallRequest {
  /** "req-" and 12 lowercase hexadecimal digits (newRequestID). */
  requestId: string;
  scope: string;
  tool: string;
  arguments?: Record<string, unknown>;
}

export type ToolEvent = v.InferOutput<typeof toolEventSchema>;

const CallResultSchema = v.object({
  RequestID: v.string(),
  Tool: v.string(),
  Content: v.string(),
  IsError: v.boolean(),
  Events: v.array(toolEventSchema),
});

export const DENIAL_REASONS = ['unknown-scope', 'disabled-agent', 'not-whitelisted', 'safety-blocked'] as const;

const DenialResultSchema = v.object({
  RequestID: v.string(),
  Scope: v.string(),
  Tool: v.string(),
  Reason: v.picklist(DENIAL_REASONS),
  Detail: v.string(),
});

/**
 * The raw call's answer, read tolerantly: whatever the status, a body that is not a record counts
 * as an empty one, and a field of the wrong type as absent (`ok` false).
 */
export const CallResponseSchema = v.fallback(
  v.object({
    ok: v.fallback(v.boolean(), false),
    result: absentIfWrong(CallResultSchema),
    denial: absentIfWrong(DenialResultSchema),
    error: absentIfWrong(v.string()),
  }),
  () => ({ ok: false }),
);
export type CallResponse = v.InferOutput<typeof CallResponseSchema>;

export const FeatureFlagsResponseSchema = v.object({
  /** A feature is hidden only when its key is explicitly false. */
  flags: v.record(v.string(), v.boolean()),
});
export type FeatureFlagsResponse = v.InferOutput<typeof FeatureFlagsResponseSchema>;

export const ImplementerStatusSchema = v.object({
  /** "opencode" or "pi". */
  name: v.string(),
  available: v.boolean(),
  reason: v.optional(v.string()),
});
export type ImplementerStatus = v.InferOutput<typeof ImplementerStatusSchema>;
