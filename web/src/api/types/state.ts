// Engine state, personas, tools and the raw tool call. The tool orchestrator's records
// (CallResult, DenialResult, ToolEvent) keep the engine's upper camel case.

import type * as v from 'valibot';
import type { engineStateViewSchema, toolEventSchema } from '../streams/eventSchemas';

export type EngineStateView = v.InferOutput<typeof engineStateViewSchema>;

/** "cold" is a healthy engine that has not served its first call yet. */
export type EngineState = EngineStateView['state'];

export interface BoundSystemView {
  sid: string;
  client: string;
  alias?: string;
  folder: string;
  /** An opaque credential reference, never a secret. */
  credential: string;
  env?: string;
}

export interface WorkspaceView {
  id: string;
  name?: string;
  root?: string;
  systems?: BoundSystemView[];
}

export interface PersonaSummary {
  id: string;
  displayName: string;
  description: string;
  scopes: string[];
  safetyLabel: string;
  readOnly: boolean;
  guardedWrite: boolean;
}

export interface StateResponse {
  engine: EngineStateView;
  workspace: WorkspaceView;
  personas: PersonaSummary[];
}

export interface EffectiveToolsView {
  personaId: string;
  scope?: string;
  /** The tool names the persona may use in the scope. */
  whitelist: string[];
  safetyLabel: string;
  readOnly: boolean;
}

export interface CallRequest {
  /** "req-" and 12 lowercase hexadecimal digits (newRequestID). */
  requestId: string;
  scope: string;
  tool: string;
  arguments?: Record<string, unknown>;
}

export type ToolEvent = v.InferOutput<typeof toolEventSchema>;

export interface CallResult {
  RequestID: string;
  Tool: string;
  Content: string;
  IsError: boolean;
  Events: ToolEvent[];
}

export const DENIAL_REASONS = ['unknown-scope', 'disabled-agent', 'not-whitelisted', 'safety-blocked'] as const;
export type DenialReason = (typeof DENIAL_REASONS)[number];

export interface DenialResult {
  RequestID: string;
  Scope: string;
  Tool: string;
  Reason: DenialReason;
  Detail: string;
}

export interface CallResponse {
  /** False when the answer lacks it. */
  ok: boolean;
  result?: CallResult;
  denial?: DenialResult;
  error?: string;
}

export interface FeatureFlagsResponse {
  /** A feature is hidden only when its key is explicitly false. */
  flags: Record<string, boolean>;
}

export interface ImplementerStatus {
  /** "opencode" or "pi". */
  name: string;
  available: boolean;
  reason?: string;
}
