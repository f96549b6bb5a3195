// The lines the desk writes for a case, its detail head and its sections.
import type {
  InvoiceDeskApproval,
  InvoiceDeskAuditEvent,
  InvoiceDeskCase,
  InvoiceDeskCheck,
  InvoiceDeskState,
} from '../../api';

function amountOf(c: InvoiceDeskCase): string | undefined {
  return c.amount ? [c.amount, c.currency].filter(Boolean).join(' ') : undefined;
}

/** The list row's second line: amount and reference. */
export function caseRowLine(c: InvoiceDeskCase): string {
  return `${amountOf(c) ?? '—'} · ${c.invoiceRef || c.caseId}`;
}

/** The detail head's line; the SAP documents appear whenever the case has them. */
export function detailHeadLine(c: InvoiceDeskCase): string {
  let line = `${c.caseId} · ${c.systemId || 'no system'} · ${amountOf(c) ?? 'amount unknown'}`;
  if (c.parkedDoc) line += ` · parked ${c.parkedDoc}${c.parkedYear ? `/${c.parkedYear}` : ''}`;
  if (c.postedDoc) line += ` · posted ${c.postedDoc}`;
  return line;
}

export type StateTone = 'ok' | 'alarm' | 'warn' | 'info' | 'plain';

const TONES: Partial<Record<InvoiceDeskState, StateTone>> = {
  posted: 'ok',
  exception: 'alarm',
  failed: 'alarm',
  held: 'warn',
  pending_approval: 'info',
  approved: 'info',
};

export function stateTone(state: InvoiceDeskState): StateTone {
  return TONES[state] ?? 'plain';
}

export const LOW_CONFIDENCE = 0.8;

export function confidenceText(confidence: number): string {
  return `${Math.round(confidence * 100)} %`;
}

export function checkLine(check: InvoiceDeskCheck): string {
  return `${check.name}: ${check.status}${check.reason ? ` — ${check.reason}` : ''}`;
}

export function approvalLine(approval: InvoiceDeskApproval): string {
  const decided = approval.decidedBy ? ` (${approval.decidedBy})` : '';
  return `L${approval.level} ${approval.requiredRole} — ${approval.status}${decided}`;
}

export function eventLine(event: InvoiceDeskAuditEvent): string {
  let line = `#${event.seq} ${event.action}: ${event.fromState} → ${event.toState}`;
  if (event.actor) line += ` · ${event.actor}`;
  if (event.refs && event.refs.length > 0) line += ` · ${event.refs.join(', ')}`;
  return line;
}
