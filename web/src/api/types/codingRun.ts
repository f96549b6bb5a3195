// Runs of the coding supervisor, which drives an outside coding agent through
// planning, implementation, validation and approval gates up to the SAP apply.

import * as v from '../core/schema';
import type { codingRunEventSchema, codingStreamFrameSchema } from '../streams/runEventSchemas';

/** The phases a run goes through in order, from its draft to its completion. */
export const CODING_RUN_FORWARD_PHASES = [
  'draft',
  'preflight',
  'planning',
  'awaiting-plan-approval',
  'red',
  'implementing',
  'local-validating',
  'reviewing',
  'awaiting-change-approval',
  'applying',
  'sap-validating',
  'completed',
] as const;
// Every phase: those, and the ones off that way (a run that failed, was cancelled, went stale or waits paused).
const CODING_RUN_PHASES = [...CODING_RUN_FORWARD_PHASES, 'failed', 'cancelled', 'stale', 'paused'] as const;
export type CodingRunPhase = (typeof CODING_RUN_PHASES)[number];

export type CodingRunStatus = 'active' | 'blocked' | 'stale' | 'failed' | 'cancelled' | 'paused';

/**
 * "apply" needs a writable development or sandbox target at once; "spec-first"
 * builds locally and stops before the SAP apply (see `promoteCodingRun`).
 */
export type CodingHandoffMode = 'apply' | 'spec-first';

export const CodingReadinessReportSchema = v.object({
  ready: v.boolean(),
  /** Every failing rule when not ready. */
  blocking: v.optional(v.array(v.string())),
  warnings: v.optional(v.array(v.string())),
  /** Rules the user waived with an override (spec-first only). */
  overridden: v.optional(v.array(v.string())),
});

/** Build locally despite failing spec-first rules; the apply path and the safety floors stay. */
export const CodingHandoffOverrideSchema = v.object({
  override: v.literal(true),
  overrideReason: v.optional(v.string()),
  actor: v.optional(v.string()),
  verifyMode: v.optional(v.picklist(['default', 'strict', 'permissive'])),
});
export type CodingHandoffOverride = v.InferOutput<typeof CodingHandoffOverrideSchema>;

export const CodingPendingApprovalSchema = v.object({
  requestId: v.string(),
  kind: v.picklist(['plan', 'change', 'verify', 'budget']),
  /** The approval card is bound to this request and digest. */
  digest: v.string(),
  /** Warning summary of the pre-change check; empty when clean or on a change gate. */
  impactAdvisory: v.optional(v.string()),
});
export type CodingPendingApproval = v.InferOutput<typeof CodingPendingApprovalSchema>;

export const CodingPlannedObjectSchema = v.object({
  name: v.string(),
  type: v.string(),
  package: v.string(),
});

export const CodingPlanArtifactSchema = v.object({
  schemaVersion: v.string(),
  packageDigest: v.string(),
  source: v.string(),
  objects: v.optional(v.array(CodingPlannedObjectSchema)),
  workItems: v.optional(v.array(v.object({ id: v.string(), summary: v.optional(v.string()) }))),
  testPlan: v.optional(v.array(v.object({ id: v.string(), name: v.string() }))),
  generatedAt: v.string(),
});
export type CodingPlanArtifact = v.InferOutput<typeof CodingPlanArtifactSchema>;

export const CodingSpecPackageRefSchema = v.object({
  runId: v.optional(v.string()),
  scope: v.optional(v.string()),
  dir: v.optional(v.string()),
});

export const CodingRunViewSchema = v.object({
  runId: v.optional(v.string()),
  projectId: v.string(),
  briefId: v.optional(v.string()),
  phase: v.picklist(CODING_RUN_PHASES),
  status: v.picklist(['active', 'blocked', 'stale', 'failed', 'cancelled', 'paused']),
  /** The frozen work package (opaque; the views read `handoffMode` from it). */
  package: v.unknown(),
  readiness: CodingReadinessReportSchema,
  /** The gate the run waits at. */
  pendingApproval: v.optional(CodingPendingApprovalSchema),
  plan: v.optional(CodingPlanArtifactSchema),
  /** The design package produced at the handoff; absent when none was produced. */
  specPackage: v.optional(CodingSpecPackageRefSchema),
  /** The journal's last sequence number. */
  lastSeq: v.optional(v.number()),
  createdAt: v.optional(v.string()),
  updatedAt: v.optional(v.string()),
});
export type CodingRunView = v.InferOutput<typeof CodingRunViewSchema>;

export interface CodingRunApproveRequest {
  requestId: string;
  digest: string;
  approved: boolean;
  actor?: string;
}

export interface CodingRunRespondRequest {
  requestId?: string;
  /** The user's answer to the run. */
  message: string;
  actor?: string;
}

export interface CodingRunBudgetRequest {
  requestId: string;
  digest: string;
  /** true: every budget grows by one block and the run resumes; false: the run fails. */
  continue: boolean;
  actor?: string;
}

export const CodingUnitTestResultSchema = v.object({
  class: v.optional(v.string()),
  method: v.optional(v.string()),
  title: v.optional(v.string()),
  passed: v.boolean(),
});

export const CodingDiagnosticFindingSchema = v.object({
  object: v.optional(v.string()),
  severity: v.optional(v.string()),
  source: v.optional(v.string()),
  text: v.optional(v.string()),
});

export const CodingTestReportSchema = v.object({
  unitTests: v.optional(v.array(CodingUnitTestResultSchema)),
  diagnostics: v.optional(v.array(CodingDiagnosticFindingSchema)),
});
export type CodingTestReport = v.InferOutput<typeof CodingTestReportSchema>;

export type CodingRunEvent = v.InferOutput<typeof codingRunEventSchema>;

/** One frame of the merged console stream. */
export type CodingStreamFrame = v.InferOutput<typeof codingStreamFrameSchema>;

export const CodingRunDeleteResultSchema = v.object({
  deleted: v.string(),
});
export type CodingRunDeleteResult = v.InferOutput<typeof CodingRunDeleteResultSchema>;

export const CodingBulkDeleteResultSchema = v.object({
  /** Run ids removed. */
  deleted: v.optional(v.array(v.string())),
  /** Runs that could not be deleted, with the reason. */
  failed: v.optional(v.array(v.object({ runId: v.string(), error: v.string() }))),
});
export type CodingBulkDeleteResult = v.InferOutput<typeof CodingBulkDeleteResultSchema>;

export const ImplementerStatusSchema = v.object({
  /** "opencode" or "pi". */
  name: v.string(),
  available: v.boolean(),
  reason: v.optional(v.string()),
});
export type ImplementerStatus = v.InferOutput<typeof ImplementerStatusSchema>;
