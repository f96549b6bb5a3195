// Runs of the ten-stage Build-mode pipeline with its approval gates.

/** Forward order as listed, from "created" to "completed". */
export type BuildPhase =
  | 'created'
  | 'brief'
  | 'spec'
  | 'domain'
  | 'architecture'
  | 'awaiting-spec-approval'
  | 'contract'
  | 'plan'
  | 'awaiting-plan-approval'
  | 'implement'
  | 'gates'
  | 'review'
  | 'awaiting-review-approval'
  | 'awaiting-final-approval'
  | 'completed'
  | 'failed'
  | 'cancelled'
  | 'stale';

/** The ten stages, in forward order. */
export type BuildStageID =
  'brief' | 'spec' | 'domain' | 'architecture' | 'contract' | 'plan' | 'implement' | 'gates' | 'review' | 'approval';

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

export interface BuildEvent {
  seq: number;
  kind: string;
  transition?: string;
  phase: BuildPhase;
  /** Lets the view file each event under its stage card. */
  stage?: BuildStageID;
  occurredAt: string;
  actor?: string;
  runId?: string;
  detail?: unknown;
}
