// Runs of the coding supervisor, which drives an outside coding agent through
// planning, implementation, validation and approval gates up to the SAP apply.

import type * as v from 'valibot';
import type { codingRunEventSchema, codingStreamFrameSchema } from '../streams/eventSchemas';

export type CodingRunPhase =
  | 'draft'
  | 'preflight'
  | 'planning'
  | 'awaiting-plan-approval'
  | 'red'
  | 'implementing'
  | 'local-validating'
  | 'reviewing'
  | 'awaiting-change-approval'
  | 'applying'
  | 'sap-validating'
  | 'completed'
  | 'failed'
  | 'cancelled'
  | 'stale'
  | 'paused';

export type CodingRunStatus = 'active' | 'blocked' | 'stale' | 'failed' | 'cancelled' | 'paused';

/**
 * "apply" needs a writable development or sandbox target at once; "spec-first"
 * builds locally and stops before the SAP apply (see `promoteCodingRun`).
 */
export type CodingHandoffMode = 'apply' | 'spec-first';

export interface CodingReadinessReport {
  ready: boolean;
  /** Every failing rule when not ready. */
  blocking?: string[];
  warnings?: string[];
  /** Rules the user waived with an override (spec-first only). */
  overridden?: string[];
}

/** Build locally despite failing spec-first rules; the apply path and the safety floors stay. */
export interface CodingHandoffOverride {
  override: true;
  overrideReason?: string;
  actor?: string;
  verifyMode?: 'default' | 'strict' | 'permissive';
}

export interface CodingPendingApproval {
  requestId: string;
  kind: 'plan' | 'change' | 'verify' | 'budget';
  /** The approval card is bound to this request and digest. */
  digest: string;
  /** Warning summary of the pre-change check; empty when clean or on a change gate. */
  impactAdvisory?: string;
}

export interface CodingPlannedObject {
  name: string;
  type: string;
  package: string;
}

export interface CodingPlanArtifact {
  schemaVersion: string;
  packageDigest: string;
  source: string;
  objects?: CodingPlannedObject[];
  workItems?: { id: string; summary?: string }[];
  testPlan?: { id: string; name: string }[];
  generatedAt: string;
}

export interface CodingSpecPackageRef {
  runId?: string;
  scope?: string;
  dir?: string;
}

export interface CodingRunView {
  runId?: string;
  projectId: string;
  briefId?: string;
  phase: CodingRunPhase;
  status: CodingRunStatus;
  /** The frozen work package (opaque; the views read `handoffMode` from it). */
  package: unknown;
  readiness: CodingReadinessReport;
  /** The gate the run waits at. */
  pendingApproval?: CodingPendingApproval;
  plan?: CodingPlanArtifact;
  /** The design package produced at the handoff; absent when none was produced. */
  specPackage?: CodingSpecPackageRef;
  /** The journal's last sequence number. */
  lastSeq?: number;
  createdAt?: string;
  updatedAt?: string;
}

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

export interface CodingUnitTestResult {
  class?: string;
  method?: string;
  title?: string;
  passed: boolean;
}

export interface CodingDiagnosticFinding {
  object?: string;
  severity?: string;
  source?: string;
  text?: string;
}

export interface CodingTestReport {
  unitTests?: CodingUnitTestResult[];
  diagnostics?: CodingDiagnosticFinding[];
}

export type CodingRunEvent = v.InferOutput<typeof codingRunEventSchema>;

/** One row of the run list, without package, plan or readiness. */
export interface CodingRunSummary {
  runId: string;
  projectId?: string;
  briefId?: string;
  phase: string;
  status: string;
  createdAt?: string;
  updatedAt?: string;
}

/** One frame of the merged console stream. */
export type CodingStreamFrame = v.InferOutput<typeof codingStreamFrameSchema>;

export interface CodingRunDeleteResult {
  deleted: string;
}

export interface CodingBulkDeleteResult {
  /** Run ids removed. */
  deleted?: string[];
  /** Runs that could not be deleted, with the reason. */
  failed?: { runId: string; error: string }[];
}
