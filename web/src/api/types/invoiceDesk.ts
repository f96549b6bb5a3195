// Wire records of the invoice desk. Amounts are decimal texts; guard-rail signals are numbers.

export type InvoiceDeskState =
  | 'captured'
  | 'extracted'
  | 'validated'
  | 'parked'
  | 'exception'
  | 'pending_approval'
  | 'approved'
  | 'held'
  | 'posted'
  | 'rejected'
  | 'failed';

export interface InvoiceDeskCase {
  caseId: string;
  /** The intake case it came from. */
  intakeCaseId: string;
  systemId?: string;
  state: InvoiceDeskState;
  /** The state it was held from. */
  heldFrom?: string;
  holdCode?: string;
  holdReason?: string;
  vendor?: string;
  amount?: string;
  currency?: string;
  invoiceRef?: string;
  /** The parked SAP document. */
  parkedDoc?: string;
  parkedYear?: string;
  /** The posted SAP document. */
  postedDoc?: string;
  updatedAt?: string;
}

export interface InvoiceDeskItem {
  amount: string;
  purchaseOrder?: string;
  poItem?: string;
  quantity?: string;
  unit?: string;
  taxCode?: string;
  itemText?: string;
}

export interface InvoiceDeskGLLine {
  glAccount: string;
  amount: string;
  taxCode?: string;
  costCenter?: string;
  profitCenter?: string;
  itemText?: string;
}

export interface InvoiceDeskTaxLine {
  taxCode: string;
  amount: string;
  taxBase?: string;
}

export interface InvoiceDeskFieldConfidence {
  field: string;
  value: string;
  confidence: number;
  source: string;
}

export interface InvoiceDeskExtraction {
  /** How the invoice was read. */
  method: string;
  /** The file it was read from. */
  path: string;
  companyCode?: string;
  supplier?: string;
  documentDate?: string;
  postingDate?: string;
  currency?: string;
  invoiceRef?: string;
  grossAmount?: string;
  taxAmount?: string;
  purchaseOrder?: string;
  /** Purchase-order lines. */
  items?: InvoiceDeskItem[];
  glLines?: InvoiceDeskGLLine[];
  taxLines?: InvoiceDeskTaxLine[];
  fields?: InvoiceDeskFieldConfidence[];
}

/** The posting draft. */
export interface InvoiceDeskPosting {
  companyCode?: string;
  supplier?: string;
  currency?: string;
  grossAmount?: string;
  taxAmount?: string;
  purchaseOrder?: string;
  invoiceReference?: string;
  items?: InvoiceDeskItem[];
}

export interface InvoiceDeskSignals {
  supplierConfidence: number;
  duplicateRisk: number;
  invoiceAmount: number;
  invoiceTax: number;
  calculatedTax: number;
  bankAccountChanged: boolean;
}

export interface InvoiceDeskCheck {
  name: string;
  status: 'pass' | 'warn' | 'fail';
  reason?: string;
}

export interface InvoiceDeskDecision {
  recommendation: 'post' | 'park' | 'hold';
  checks: InvoiceDeskCheck[];
  reasons?: string[];
}

/** One step of the approval ladder. */
export interface InvoiceDeskApprovalLevel {
  level: number;
  requiredRole: string;
  minAmount: number;
}

export interface InvoiceDeskApproval {
  approvalId: string;
  caseId: string;
  level: number;
  requiredRole: string;
  status: 'pending' | 'approved' | 'rejected';
  decidedBy?: string;
  decidedAt?: string;
  reason?: string;
}

export interface InvoiceDeskAuditEvent {
  eventId: string;
  caseId: string;
  seq: number;
  action: string;
  fromState: InvoiceDeskState;
  toState: InvoiceDeskState;
  actor?: string;
  reason?: string;
  refs?: string[];
  at: string;
}

export interface InvoiceDeskDetail {
  case: InvoiceDeskCase;
  extraction?: InvoiceDeskExtraction;
  posting?: InvoiceDeskPosting;
  signals?: InvoiceDeskSignals;
  decision?: InvoiceDeskDecision;
  requiredApprovals?: InvoiceDeskApprovalLevel[];
  approvals?: InvoiceDeskApproval[];
  /** The audit trail. */
  events?: InvoiceDeskAuditEvent[];
  note?: string;
}

export interface InvoiceDeskCaseList {
  cases: InvoiceDeskCase[];
}

export interface InvoiceDeskKPIs {
  total: number;
  byState: Partial<Record<InvoiceDeskState, number>>;
  byHoldCode?: Record<string, number>;
}

export interface InvoiceDeskRunRequest {
  case_id: string;
  /** "extract", "confirm", "park", "match", "resolve", "hold", "release", "post", "correct", "reject" or "decide". */
  action: string;
  actor?: string;
  reason?: string;
  holdCode?: string;
  companyCode?: string;
  systemId?: string;
  /** With "decide": the approval level. */
  level?: number;
  /** With "decide": "approved" or "rejected". */
  status?: string;
}
