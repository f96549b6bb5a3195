// How coding-run journal events read in an activity log. The full-page screen and the run-log
// drawer both use these, so a row looks the same in either.

export type LogSeverity = 'error' | 'warn' | 'info';

const ERROR_KINDS = new Set(['run.failed', 'budget.hit', 'run.stale']);
const WARN_KINDS = new Set([
  'review.finding',
  'conflict.detected',
  'run.cancelled',
  'verify.failed',
  'impact.completed',
]);

export function severityForKind(kind: string): LogSeverity {
  if (ERROR_KINDS.has(kind)) return 'error';
  if (WARN_KINDS.has(kind)) return 'warn';
  return 'info';
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** An impact check's verdict decides its row: red is an error, amber a warning. */
export function impactSeverity(detail: unknown): LogSeverity {
  if (!isRecord(detail)) return 'info';
  if (detail.verdict === 'red') return 'error';
  if (detail.verdict === 'amber') return 'warn';
  return 'info';
}

export const SEVERITY_ICON: Readonly<Record<LogSeverity, string>> = { error: '✗', warn: '⚠', info: '·' };

const texts = (value: unknown): string[] =>
  Array.isArray(value) ? value.filter((item): item is string => typeof item === 'string') : [];

/** The display text of an event's detail, which has no fixed shape; empty when it says nothing. */
export function renderDetail(detail: unknown): string {
  if (typeof detail === 'string') return detail;
  if (!isRecord(detail)) return '';
  const objects = texts(detail.objects);
  if (objects.length > 0) return objects.join(', ');
  if (typeof detail.verdict === 'string') {
    const { verdict, summary } = detail;
    if (typeof summary === 'string' && summary !== '') return `${verdict}: ${summary}`;
    const reasons = texts(detail.reasons);
    if (reasons.length > 0) return `${verdict}: ${reasons.join('; ')}`;
    return verdict;
  }
  return '';
}

const KIND_TAGS: Readonly<Record<string, string>> = {
  'phase.changed': 'phase',
  'run.created': 'created',
  'run.failed': 'failed',
  'run.stale': 'stale',
  'run.cancelled': 'cancelled',
  'run.completed': 'completed',
  'run.paused': 'paused',
  'run.resumed': 'resumed',
  'approval.requested': 'approval',
  'approval.resolved': 'approval',
  'plan.proposed': 'plan',
  'changeset.proposed': 'changeset',
  'sap.write.started': 'applying',
  'sap.write.completed': 'applied',
  'activation.completed': 'activated',
  'budget.hit': 'budget',
  'budget.extended': 'budget-extended',
  'preflight.completed': 'preflight',
  'review.finding': 'review',
  'conflict.detected': 'conflict',
  'tool.started': 'tool',
  'tool.completed': 'tool',
  'patch.applied': 'patch',
  'test.started': 'test',
  'test.completed': 'test',
  'verify.started': 'verify',
  'verify.completed': 'verified',
  'verify.failed': 'verify-failed',
  'impact.started': 'impact',
  'impact.completed': 'impact-checked',
};

/** The short tag of a row; an unknown kind shows its last dotted part. */
export function labelForKind(kind: string): string {
  return Object.hasOwn(KIND_TAGS, kind) ? KIND_TAGS[kind] : kind.slice(kind.lastIndexOf('.') + 1);
}

const two = (n: number) => String(n).padStart(2, '0');

/** The UTC time of day as HH:MM:SS, or the stamp itself when it is no date. */
export function shortTime(stamp: string): string {
  const date = new Date(stamp);
  if (Number.isNaN(date.getTime())) return stamp;
  return `${two(date.getUTCHours())}:${two(date.getUTCMinutes())}:${two(date.getUTCSeconds())}`;
}

export interface LogEventLike {
  kind: string;
  transition?: string;
  phase: string;
  occurredAt: string;
  detail?: unknown;
}

export interface LogRow {
  time: string;
  severity: LogSeverity;
  icon: string;
  tag: string;
  text: string;
}

/** A row from its parts; the run views differ only in how they grade, tag and describe. */
export function composeRow(event: LogEventLike, severity: LogSeverity, tag: string, detail: string): LogRow {
  const head = event.transition ? `${event.transition} → ${event.phase}` : event.phase;
  return {
    time: shortTime(event.occurredAt),
    severity,
    icon: SEVERITY_ICON[severity],
    tag,
    text: detail ? `${head} ${detail}` : head,
  };
}

/** One row of the run screen's activity log, where an impact check is graded by its verdict. */
export function logRow(event: LogEventLike): LogRow {
  const severity = event.kind === 'impact.completed' ? impactSeverity(event.detail) : severityForKind(event.kind);
  return composeRow(event, severity, labelForKind(event.kind), renderDetail(event.detail));
}

/** One row of the drawer's console, graded by the event's kind alone. */
export function consoleRow(event: LogEventLike): LogRow {
  return composeRow(event, severityForKind(event.kind), labelForKind(event.kind), renderDetail(event.detail));
}
