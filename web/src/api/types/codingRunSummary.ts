// A row of the coding-run list, which the frame polls from the start.

import * as v from '../core/schema';

/** One row of the run list, without package, plan or readiness. */
export const CodingRunSummarySchema = v.object({
  runId: v.string(),
  projectId: v.optional(v.string()),
  briefId: v.optional(v.string()),
  phase: v.string(),
  status: v.string(),
  createdAt: v.optional(v.string()),
  updatedAt: v.optional(v.string()),
});
export type CodingRunSummary = v.InferOutput<typeof CodingRunSummarySchema>;
