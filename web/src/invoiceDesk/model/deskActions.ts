// What the desk offers for a case: the state filters with their counts, and the lifecycle
// buttons of each state with the request each one sends.
import type { InvoiceDeskDetail, InvoiceDeskKPIs, InvoiceDeskRunRequest, InvoiceDeskState } from '../../api';

export interface StateFilter {
  id: 'open' | 'parked' | 'approval' | 'held' | 'closed';
  label: string;
  states: InvoiceDeskState[];
}

export const STATE_FILTERS: readonly StateFilter[] = [
  { id: 'open', label: 'Open', states: ['captured', 'extracted', 'validated'] },
  { id: 'parked', label: 'Parked', states: ['parked', 'exception'] },
  { id: 'approval', label: 'Approval', states: ['pending_approval', 'approved'] },
  { id: 'held', label: 'Held', states: ['held'] },
  { id: 'closed', label: 'Closed', states: ['posted', 'rejected', 'failed'] },
];

/** The filter's label, with the summed count of its states once the counts are known. */
export function filterLabel(filter: StateFilter, kpis: InvoiceDeskKPIs | null): string {
  if (!kpis) return filter.label;
  const count = filter.states.reduce((sum, state) => sum + (kpis.byState[state] ?? 0), 0);
  return `${filter.label} (${count})`;
}

type ActionFields = Omit<InvoiceDeskRunRequest, 'case_id' | 'companyCode'>;

export interface DeskAction {
  label: string;
  fields: ActionFields;
  /** Sent with the typed company code, and refused while it is blank. */
  needsCompanyCode?: boolean;
}

const step = (action: string, label: string): DeskAction => ({ label, fields: { action } });
const REJECT = step('reject', 'Reject');

const BY_STATE: Partial<Record<InvoiceDeskState, DeskAction[]>> = {
  captured: [step('extract', 'Extract'), REJECT],
  extracted: [{ ...step('confirm', 'Confirm & validate'), needsCompanyCode: true }, REJECT],
  validated: [step('park', 'Park in SAP'), REJECT],
  parked: [step('match', 'Run 3-way match'), step('hold', 'Hold')],
  exception: [step('match', 'Re-run match'), step('resolve', 'Mark resolved'), step('hold', 'Hold')],
  approved: [step('post', 'Post')],
  held: [step('release', 'Release'), REJECT],
  failed: [step('correct', 'Corrected — revalidate')],
};

/** The buttons for the case's state; pending approval gets one per pending level and a rejection. */
export function deskActions(detail: InvoiceDeskDetail): DeskAction[] {
  if (detail.case.state !== 'pending_approval') return BY_STATE[detail.case.state] ?? [];
  const pending = (detail.approvals ?? []).filter((approval) => approval.status === 'pending');
  if (pending.length === 0) return [];
  return [
    ...pending.map((approval) => ({
      label: `Approve L${approval.level} · ${approval.requiredRole}`,
      fields: { action: 'decide', level: approval.level, status: 'approved' },
    })),
    {
      label: 'Reject case',
      fields: { action: 'decide', level: pending[0].level, status: 'rejected', reason: 'rejected at desk' },
    },
  ];
}

export function actionRequest(caseId: string, action: DeskAction, companyCode: string): InvoiceDeskRunRequest {
  return {
    case_id: caseId,
    ...action.fields,
    ...(action.needsCompanyCode ? { companyCode: companyCode.trim() } : {}),
  };
}

/** The company code a case starts with: the posting draft's, else the extraction's. */
export function initialCompanyCode(detail: InvoiceDeskDetail): string {
  return detail.posting?.companyCode || detail.extraction?.companyCode || '';
}
