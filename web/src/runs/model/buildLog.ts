// The build pipeline's stages and how its journal reads. The helpers share their names with the
// coding-run log's but follow the build engine's event kinds and detail shapes.
import { BUILD_STAGES, type BuildPhase, type BuildStageID } from '../../api';
import { composeRow, type LogEventLike, type LogRow, type LogSeverity } from './log';

export const STAGE_ORDER: readonly BuildStageID[] = BUILD_STAGES;

export const STAGE_LABELS: Readonly<Record<BuildStageID, string>> = {
  brief: 'Business request',
  spec: 'Specification',
  domain: 'Domain consistency review',
  architecture: 'Architecture & Clean Core review',
  contract: 'Contract generator',
  plan: 'Task planner',
  implement: 'Implementation agent',
  gates: 'Test & static-analysis gates',
  review: 'Independent review agent',
  approval: 'Human approval',
};

export const BUILD_TERMINAL: ReadonlySet<string> = new Set(['completed', 'failed', 'cancelled', 'stale']);

// A gate phase belongs to the stage whose completion opened it.
const PHASE_STAGE: Readonly<Partial<Record<BuildPhase, number>>> = {
  created: -1,
  brief: 0,
  spec: 1,
  domain: 2,
  architecture: 3,
  'awaiting-spec-approval': 3,
  contract: 4,
  plan: 5,
  'awaiting-plan-approval': 5,
  implement: 6,
  gates: 7,
  review: 8,
  'awaiting-review-approval': 8,
  'awaiting-final-approval': 8,
};

/** The 0-based place of the phase's current stage; -1 before any, 10 once the run has ended. */
export function phaseStageIndex(phase: string): number {
  return Object.hasOwn(PHASE_STAGE, phase) ? PHASE_STAGE[phase as BuildPhase]! : STAGE_ORDER.length;
}

const ERROR_KINDS = new Set(['run.failed', 'stage.failed']);
const WARN_KINDS = new Set(['run.cancelled', 'approval.requested', 'artifact.ready']);

export function severityForKind(kind: string): LogSeverity {
  if (ERROR_KINDS.has(kind)) return 'error';
  if (WARN_KINDS.has(kind)) return 'warn';
  return 'info';
}

const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

export function renderDetail(detail: unknown): string {
  if (typeof detail === 'string') return detail;
  if (!isRecord(detail)) return '';
  if (typeof detail.reason === 'string') return detail.reason;
  if (typeof detail.kind === 'string') {
    return typeof detail.size === 'number' ? `${detail.kind} (${detail.size} bytes)` : detail.kind;
  }
  if (typeof detail.approved === 'boolean') return detail.approved ? 'approved' : 'denied';
  return '';
}

const KIND_TAGS: Readonly<Record<string, string>> = {
  'run.created': 'created',
  'run.failed': 'failed',
  'run.cancelled': 'cancelled',
  'run.completed': 'completed',
  'run.responded': 'responded',
  'phase.changed': 'phase',
  'stage.started': 'started',
  'stage.completed': 'completed',
  'stage.failed': 'failed',
  'artifact.ready': 'artifact',
  'approval.requested': 'approval',
  'approval.resolved': 'approval',
};

export function labelForKind(kind: string): string {
  return Object.hasOwn(KIND_TAGS, kind) ? KIND_TAGS[kind] : kind.slice(kind.lastIndexOf('.') + 1);
}

export function buildLogRow(event: LogEventLike): LogRow {
  return composeRow(event, severityForKind(event.kind), labelForKind(event.kind), renderDetail(event.detail));
}
