// Runs of the ten-stage Build-mode pipeline with its approval gates.

import * as v from '../core/schema';
import { buildPhaseSchema, buildStageIDSchema, type buildEventSchema } from '../streams/runEventSchemas';

/** Forward order as listed, from "created" to "completed". */
export type BuildPhase = v.InferOutput<typeof buildPhaseSchema>;

/** The ten stages, in forward order. */
export type BuildStageID = v.InferOutput<typeof buildStageIDSchema>;

export const BuildPendingApprovalSchema = v.object({
  requestId: v.string(),
  kind: v.picklist(['spec', 'plan', 'review', 'final']),
  /** A stale or different digest is refused. */
  digest: v.string(),
});
export type BuildPendingApproval = v.InferOutput<typeof BuildPendingApprovalSchema>;

export const BuildRunPackageSchema = v.object({
  id: v.string(),
  projectId: v.string(),
  briefId: v.optional(v.string()),
  actor: v.optional(v.string()),
  digest: v.optional(v.string()),
});

export const BuildRunViewSchema = v.object({
  runId: v.string(),
  projectId: v.string(),
  briefId: v.optional(v.string()),
  phase: buildPhaseSchema,
  status: v.picklist(['active', 'blocked', 'completed', 'failed', 'cancelled', 'stale']),
  package: BuildRunPackageSchema,
  /** Set while the run waits at a gate. */
  pendingApproval: v.optional(BuildPendingApprovalSchema),
  lastSeq: v.optional(v.number()),
  createdAt: v.optional(v.string()),
  updatedAt: v.optional(v.string()),
});
export type BuildRunView = v.InferOutput<typeof BuildRunViewSchema>;

export interface BuildRunApproveRequest {
  requestId: string;
  digest: string;
  approved: boolean;
  actor?: string;
}

export type BuildEvent = v.InferOutput<typeof buildEventSchema>;
