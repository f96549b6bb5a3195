// The demo engine's invoice desk: three cases walked through the case life cycle in memory.
// Every step is checked before anything changes, so a refused call leaves the cases as they were.
import type { InvoiceDeskClient } from '../api/surfaces/invoiceDesk';
import type {
  InvoiceDeskApproval,
  InvoiceDeskCase,
  InvoiceDeskDetail,
  InvoiceDeskRunRequest,
  InvoiceDeskState,
} from '../api/types/invoiceDesk';
import { copy } from './copy';
import { demoInvoiceCases } from './showcase/demoInvoiceCases';

/** For each action, the state it leads to from each state it is allowed in. */
const TRANSITIONS: Record<string, Partial<Record<InvoiceDeskState, InvoiceDeskState>>> = {
  extract: { captured: 'extracted' },
  confirm: { extracted: 'validated' },
  park: { validated: 'parked' },
  match: { parked: 'pending_approval', exception: 'exception' },
  resolve: { exception: 'pending_approval' },
  decide: { pending_approval: 'approved' },
  post: { approved: 'posted' },
  hold: { parked: 'held' },
  release: { held: 'parked' },
  reject: {
    captured: 'rejected',
    extracted: 'rejected',
    validated: 'rejected',
    parked: 'rejected',
    exception: 'rejected',
    pending_approval: 'rejected',
  },
  correct: { failed: 'validated' },
};

const DEMO_APPROVER = 'user:TESTUSER';

/** A case with how its approval was decided, which the wire case does not carry. */
interface HeldCase {
  case: InvoiceDeskCase;
  rejectedWith?: string;
}

function nextState(req: InvoiceDeskRunRequest, from: InvoiceDeskState): InvoiceDeskState | undefined {
  // A decision follows the status asked for, so rejecting at the desk never approves.
  if (req.action === 'decide' && from === 'pending_approval' && req.status === 'rejected') return 'rejected';
  return TRANSITIONS[req.action]?.[from];
}

function approvalOf({ case: c, rejectedWith }: HeldCase): InvoiceDeskApproval {
  const approval: InvoiceDeskApproval = {
    approvalId: 'appr-demo',
    caseId: c.caseId,
    level: 1,
    requiredRole: 'ap-clerk',
    status: 'pending',
  };
  if (rejectedWith !== undefined)
    return { ...approval, status: 'rejected', decidedBy: DEMO_APPROVER, reason: rejectedWith };
  if (c.state === 'approved' || c.state === 'posted')
    return { ...approval, status: 'approved', decidedBy: DEMO_APPROVER };
  return approval;
}

function detailOf(held: HeldCase): InvoiceDeskDetail {
  const c = held.case;
  const detail: InvoiceDeskDetail = {
    case: copy(c),
    requiredApprovals: [{ level: 1, requiredRole: 'ap-clerk', minAmount: 0 }],
    approvals: [approvalOf(held)],
    events: [
      {
        eventId: 'evt-demo',
        caseId: c.caseId,
        seq: 1,
        action: 'extract',
        fromState: 'captured',
        toState: 'extracted',
        actor: 'desk:auto',
        at: c.updatedAt ?? '',
      },
    ],
  };
  if (c.state !== 'captured') {
    detail.extraction = {
      method: 'ubl',
      path: 'po-invoice',
      supplier: c.vendor,
      grossAmount: c.amount,
      currency: c.currency,
      invoiceRef: c.invoiceRef,
      fields: [
        { field: 'supplier', value: c.vendor ?? '', confidence: 1, source: 'ubl' },
        { field: 'grossAmount', value: c.amount ?? '', confidence: 1, source: 'ubl' },
      ],
    };
    detail.posting = {
      companyCode: '1000',
      supplier: c.vendor,
      currency: c.currency,
      grossAmount: c.amount,
      invoiceReference: c.invoiceRef,
    };
    detail.signals = {
      supplierConfidence: 0.95,
      duplicateRisk: 0.05,
      invoiceAmount: Number(c.amount) || 0,
      invoiceTax: 0,
      calculatedTax: 0,
      bankAccountChanged: false,
    };
    detail.decision = {
      recommendation: 'park',
      checks: [
        { name: 'supplier-confidence', status: 'pass' },
        { name: 'duplicate-risk', status: 'pass' },
      ],
    };
  }
  if (c.state === 'exception')
    detail.note = 'Demo: price variance beyond tolerance — resolve after buyer confirmation.';
  return detail;
}

export function createFakeInvoiceDesk(initial?: readonly InvoiceDeskCase[]): InvoiceDeskClient {
  // Newest registered first.
  const cases: HeldCase[] = copy([...(initial ?? demoInvoiceCases(new Date().toISOString()))]).map((c) => ({
    case: c,
  }));
  const find = (caseId: string): HeldCase => {
    const held = cases.find((entry) => entry.case.caseId === caseId);
    if (!held) throw new Error(`invoice desk: case ${caseId} not found`);
    return held;
  };

  return {
    async registerInvoiceDeskCase(intakeCaseId, systemId) {
      const existing = cases.find((entry) => entry.case.caseId === intakeCaseId);
      if (existing) return copy(existing.case);
      const created: InvoiceDeskCase = {
        caseId: intakeCaseId,
        intakeCaseId,
        systemId: systemId || 'devsys',
        state: 'captured',
        updatedAt: new Date().toISOString(),
      };
      cases.unshift({ case: created });
      return copy(created);
    },
    async listInvoiceDeskCases(states = []) {
      const wanted = new Set(states);
      const shown = cases.filter((entry) => wanted.size === 0 || wanted.has(entry.case.state));
      return { cases: shown.map((entry) => copy(entry.case)) };
    },
    getInvoiceDeskCase: async (caseId) => detailOf(find(caseId)),
    async runInvoiceDeskAction(req) {
      const held = find(req.case_id);
      const from = held.case.state;
      const to = nextState(req, from);
      if (!to) throw new Error(`invoice desk: action ${req.action} not allowed from ${from}`);
      const c = held.case;
      c.state = to;
      c.updatedAt = new Date().toISOString();
      if (to === 'parked' && !c.parkedDoc) {
        c.parkedDoc = '5100000099';
        c.parkedYear = '2026';
      }
      if (to === 'posted') c.postedDoc = c.parkedDoc;
      if (req.action === 'decide' && to === 'rejected') held.rejectedWith = req.reason ?? '';
      return detailOf(held);
    },
    async invoiceDeskKPIs() {
      const byState: Partial<Record<InvoiceDeskState, number>> = {};
      for (const { case: c } of cases) byState[c.state] = (byState[c.state] ?? 0) + 1;
      return { total: cases.length, byState };
    },
  };
}
