// Runs of the ten-stage Build-mode pipeline with its approval gates.

import type * as v from 'valibot';
import type { buildEventSchema, buildPhaseSchema, buildStageIDSchema } from '../streams/eventSchemas';

/** Forward order as listed, from "created" to "completed". */
export type BuildPhase = v.InferOutput<typeof buildPhaseSchema>;

/** The ten stages, in forward order. */
export type BuildStageID = v.InferOutput<typeof buildStageIDSchema>;

export interface BuildPendingApproval {
  requestId: string;
  kind: 'spec' | 'plan' | 'review' | 'final';
  /** A stale or different digest is refused. */
  digest: string;
}

export type BuildRunStatus = 'active' | 'blocked' | 'completed' | 'failed' | 'cancelled' | 'stale';

export interface BuildRunPackage {
  id: string;
  projectId: string;
  briefId?: string;
  actor?: string;
  digest?: string;
}

export interface BuildRunView {
  runId: string;
  projectId: string;
  briefId?: string;
  phase: BuildPhase;
  status: BuildRunStatus;
  package: BuildRunPackage;
  /** Set while the run waits at a gate. */
  pendingApproval?: BuildPendingApproval;
  lastSeq?: number;
  createdAt?: string;
  updatedAt?: string;
}

export interface BuildRunApproveRequest {
  requestId: string;
  digest: string;
  approved: boolean;
  actor?: string;
}

export type BuildEvent = v.InferOutput<typeof buildEventSchema>;
