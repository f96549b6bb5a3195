// The read-only troubleshooter of business-process configuration.

import * as v from '../core/schema';

export interface ProcessTriageRequest {
  /** Empty: a report with caveats. */
  module?: 'O2C' | 'P2P' | '';
  documentType?: string;
  /** A document number or a problem text (or both) is required. */
  documentNumber?: string;
  problemText?: string;
  expected?: string;
  observed?: string;
}

export const ProcessTriageFindingSchema = v.object({
  code: v.string(),
  domain: v.string(),
  title: v.string(),
  severity: v.string(),
  confidence: v.string(),
  rootCause: v.string(),
  evidence: v.optional(v.array(v.string())),
});

export const ProcessTriageHypothesisSchema = v.object({
  rank: v.number(),
  title: v.string(),
  confidence: v.string(),
});

export const ProcessTriageReportSchema = v.object({
  subject: v.string(),
  findings: v.optional(v.array(ProcessTriageFindingSchema)),
  rootCause: v.optional(v.object({ hypotheses: v.optional(v.array(ProcessTriageHypothesisSchema)) })),
  critique: v.optional(
    v.object({ verdict: v.string(), issues: v.optional(v.array(v.object({ kind: v.string(), detail: v.string() }))) }),
  ),
  resolution: v.optional(
    v.object({
      summary: v.optional(v.string()),
      steps: v.optional(v.array(v.object({ action: v.string(), safe: v.boolean() }))),
    }),
  ),
});

export const ProcessTriageResultSchema = v.object({
  /** Self-contained rendering for the HTML preview; empty when the answer lacks it. */
  html: v.optional(v.string(), ''),
  report: ProcessTriageReportSchema,
});
export type ProcessTriageResult = v.InferOutput<typeof ProcessTriageResultSchema>;
