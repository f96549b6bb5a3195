// The readiness probe's answer: the overall state and each of the engine's checks.

import * as v from '../core/schema';

const ReadinessCheckSchema = v.object({
  /** "tov", "sap", "llm" or another the engine knows. */
  id: v.string(),
  label: v.string(),
  status: v.picklist(['ready', 'error']),
  message: v.string(),
  /** "retry", "select-system", "open-settings" or another the engine knows. */
  action: v.optional(v.string()),
});
export type ReadinessCheck = v.InferOutput<typeof ReadinessCheckSchema>;

export const ReadinessResponseSchema = v.object({
  overall: v.picklist(['ready', 'checking', 'error']),
  message: v.string(),
  checks: v.array(ReadinessCheckSchema),
});
export type ReadinessResponse = v.InferOutput<typeof ReadinessResponseSchema>;
