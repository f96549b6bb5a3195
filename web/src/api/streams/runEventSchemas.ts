// The run journals' records, one schema per kind: the snapshot that opens a stream, the coding
// run's events and console frames, the build run's events.
import * as v from '../core/schema';
import { optional } from './eventFields';

export const runStreamSnapshotSchema = v.object({ lastSeq: v.number(), phase: v.string() });

export const codingRunEventSchema = v.object({
  /** Journal sequence number. */
  seq: v.number(),
  /** e.g. "run.failed", "budget.hit", "run.stale", "sap.write.started" */
  kind: v.string(),
  transition: optional(v.string()),
  phase: v.string(),
  occurredAt: v.string(),
  actor: optional(v.string()),
  /** A reason text, {objects: [...]} or another record; passed on unchanged. */
  detail: optional(v.unknown()),
});

export const codingStreamFrameSchema = v.object({
  /** Increasing cursor, used as `after` on reconnection. */
  seq: v.number(),
  kind: v.picklist(['event', 'output']),
  /** With "event". */
  event: optional(codingRunEventSchema),
  /** With "output": a line the coding agent's process wrote. */
  stream: optional(v.picklist(['stdout', 'stderr'])),
  text: optional(v.string()),
  ts: optional(v.string()),
});

/** Forward order as listed, from "created" to "completed". */
export const buildPhaseSchema = v.picklist([
  'created',
  'brief',
  'spec',
  'domain',
  'architecture',
  'awaiting-spec-approval',
  'contract',
  'plan',
  'awaiting-plan-approval',
  'implement',
  'gates',
  'review',
  'awaiting-review-approval',
  'awaiting-final-approval',
  'completed',
  'failed',
  'cancelled',
  'stale',
]);

/** The ten stages, in forward order. */
export const BUILD_STAGES = [
  'brief',
  'spec',
  'domain',
  'architecture',
  'contract',
  'plan',
  'implement',
  'gates',
  'review',
  'approval',
] as const;
export const buildStageIDSchema = v.picklist(BUILD_STAGES);

export const buildEventSchema = v.object({
  seq: v.number(),
  kind: v.string(),
  transition: optional(v.string()),
  phase: buildPhaseSchema,
  /** Lets the view file each event under its stage card. */
  stage: optional(buildStageIDSchema),
  occurredAt: v.string(),
  actor: optional(v.string()),
  runId: optional(v.string()),
  detail: optional(v.unknown()),
});
