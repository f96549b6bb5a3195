// Engine state, its personas and the feature flags; the tools and the raw tool call are in
// tools.ts. The tool orchestrator's records (ToolEvent here) keep the engine's upper camel case.

import * as v from '../core/schema';
import { engineStateViewSchema, type toolEventSchema } from '../streams/liveSchemas';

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

export type ToolEvent = v.InferOutput<typeof toolEventSchema>;

export const FeatureFlagsResponseSchema = v.object({
  /** A feature is hidden only when its key is explicitly false. */
  flags: v.record(v.string(), v.boolean()),
});
export type FeatureFlagsResponse = v.InferOutput<typeof FeatureFlagsResponseSchema>;
