// The personas list, the tools a persona may use and the raw tool call. The tool orchestrator's
// records (CallResult, DenialResult) keep the engine's upper camel case.

import * as v from '../core/schema';
import { toolEventSchema } from '../streams/liveSchemas';
import { PersonaSummarySchema } from './state';
import { absentIfWrong } from './wire';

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
