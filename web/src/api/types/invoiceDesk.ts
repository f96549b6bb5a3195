// Wire records of the invoice desk. Amounts are decimal texts; guard-rail signals are numbers.

import * as v from '../core/schema';

const INVOICE_DESK_STATES = [
  'captured',
  'extracted',
  'validated',
  'parked',
  'exception',
  'pending_approval',
  'approved',
  'held',
  'posted',
  'rejected',
  'failed',
] as const;
export type InvoiceDeskState = (typeof INVOICE_DESK_STATES)[number];

export const InvoiceDeskCaseSchema = v.object({
  caseId: v.string(),
  /** The intake case it came from. */
  intakeCaseId: v.string(),
  systemId: v.optional(v.string()),
  state: v.picklist(INVOICE_DESK_STATES),
  /** The state it was held from. */
  heldFrom: v.optional(v.string()),
  holdCode: v.optional(v.string()),
  holdReason: v.optional(v.string()),
  vendor: v.optional(v.string()),
  amount: v.optional(v.string()),
  currency: v.optional(v.string()),
  invoiceRef: v.optional(v.string()),
  /** The parked SAP document. */
  parkedDoc: v.optional(v.string()),
  parkedYear: v.optional(v.string()),
  /** The posted SAP document. */
  postedDoc: v.optional(v.string()),
  updatedAt: v.optional(v.string()),
});
export type InvoiceDeskCase = v.InferOutput<typeof InvoiceDeskCaseSchema>;

export const InvoiceDeskItemSchema = v.object({
  amount: v.string(),
  purchaseOrder: v.optional(v.string()),
  poItem: v.optional(v.string()),
  quantity: v.optional(v.string()),
  unit: v.optional(v.string()),
  taxCode: v.optional(v.string()),
  itemText: v.optional(v.string()),
});

export const InvoiceDeskGLLineSchema = v.object({
  glAccount: v.string(),
  amount: v.string(),
  taxCode: v.optional(v.string()),
  costCenter: v.optional(v.string()),
  profitCenter: v.optional(v.string()),
  itemText: v.optional(v.string()),
});

export const InvoiceDeskTaxLineSchema = v.object({
  taxCode: v.string(),
  amount: v.string(),
  taxBase: v.optional(v.string()),
});

export const InvoiceDeskFieldConfidenceSchema = v.object({
  field: v.string(),
  value: v.string(),
  confidence: v.number(),
  source: v.string(),
});

export const InvoiceDeskExtractionSchema = v.object({
  /** How the invoice was read. */
  method: v.string(),
  /** The file it was read from. */
  path: v.string(),
  companyCode: v.optional(v.string()),
  supplier: v.optional(v.string()),
  documentDate: v.optional(v.string()),
  postingDate: v.optional(v.string()),
  currency: v.optional(v.string()),
  invoiceRef: v.optional(v.string()),
  grossAmount: v.optional(v.string()),
  taxAmount: v.optional(v.string()),
  purchaseOrder: v.optional(v.string()),
  /** Purchase-order lines. */
  items: v.optional(v.array(InvoiceDeskItemSchema)),
  glLines: v.optional(v.array(InvoiceDeskGLLineSchema)),
  taxLines: v.optional(v.array(InvoiceDeskTaxLineSchema)),
  fields: v.optional(v.array(InvoiceDeskFieldConfidenceSchema)),
});

/** The posting draft. */
export const InvoiceDeskPostingSchema = v.object({
  companyCode: v.optional(v.string()),
  supplier: v.optional(v.string()),
  currency: v.optional(v.string()),
  grossAmount: v.optional(v.string()),
  taxAmount: v.optional(v.string()),
  purchaseOrder: v.optional(v.string()),
  invoiceReference: v.optional(v.string()),
  items: v.optional(v.array(InvoiceDeskItemSchema)),
});

export const InvoiceDeskSignalsSchema = v.object({
  supplierConfidence: v.number(),
  duplicateRisk: v.number(),
  invoiceAmount: v.number(),
  invoiceTax: v.number(),
  calculatedTax: v.number(),
  bankAccountChanged: v.boolean(),
});

export const InvoiceDeskCheckSchema = v.object({
  name: v.string(),
  status: v.picklist(['pass', 'warn', 'fail']),
  reason: v.optional(v.string()),
});
export type InvoiceDeskCheck = v.InferOutput<typeof InvoiceDeskCheckSchema>;

export const InvoiceDeskDecisionSchema = v.object({
  recommendation: v.picklist(['post', 'park', 'hold']),
  checks: v.array(InvoiceDeskCheckSchema),
  reasons: v.optional(v.array(v.string())),
});

/** One step of the approval ladder. */
export const InvoiceDeskApprovalLevelSchema = v.object({
  level: v.number(),
  requiredRole: v.string(),
  minAmount: v.number(),
});

export const InvoiceDeskApprovalSchema = v.object({
  approvalId: v.string(),
  caseId: v.string(),
  level: v.number(),
  requiredRole: v.string(),
  status: v.picklist(['pending', 'approved', 'rejected']),
  decidedBy: v.optional(v.string()),
  decidedAt: v.optional(v.string()),
  reason: v.optional(v.string()),
});
export type InvoiceDeskApproval = v.InferOutput<typeof InvoiceDeskApprovalSchema>;

export const InvoiceDeskAuditEventSchema = v.object({
  eventId: v.string(),
  caseId: v.string(),
  seq: v.number(),
  action: v.string(),
  fromState: v.picklist(INVOICE_DESK_STATES),
  toState: v.picklist(INVOICE_DESK_STATES),
  actor: v.optional(v.string()),
  reason: v.optional(v.string()),
  refs: v.optional(v.array(v.string())),
  at: v.string(),
});
export type InvoiceDeskAuditEvent = v.InferOutput<typeof InvoiceDeskAuditEventSchema>;

export const InvoiceDeskDetailSchema = v.object({
  case: InvoiceDeskCaseSchema,
  extraction: v.optional(InvoiceDeskExtractionSchema),
  posting: v.optional(InvoiceDeskPostingSchema),
  signals: v.optional(InvoiceDeskSignalsSchema),
  decision: v.optional(InvoiceDeskDecisionSchema),
  requiredApprovals: v.optional(v.array(InvoiceDeskApprovalLevelSchema)),
  approvals: v.optional(v.array(InvoiceDeskApprovalSchema)),
  /** The audit trail. */
  events: v.optional(v.array(InvoiceDeskAuditEventSchema)),
  note: v.optional(v.string()),
});
export type InvoiceDeskDetail = v.InferOutput<typeof InvoiceDeskDetailSchema>;

export const InvoiceDeskCaseListSchema = v.object({
  cases: v.array(InvoiceDeskCaseSchema),
});
export type InvoiceDeskCaseList = v.InferOutput<typeof InvoiceDeskCaseListSchema>;

export const InvoiceDeskKPIsSchema = v.object({
  total: v.number(),
  byState: v.record(v.string(), v.number()),
  byHoldCode: v.optional(v.record(v.string(), v.number())),
});
export type InvoiceDeskKPIs = v.InferOutput<typeof InvoiceDeskKPIsSchema>;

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
