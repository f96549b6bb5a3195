// The read-only troubleshooter of business-process configuration.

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

export interface ProcessTriageFinding {
  code: string;
  domain: string;
  title: string;
  severity: string;
  confidence: string;
  rootCause: string;
  evidence?: string[];
}

export interface ProcessTriageHypothesis {
  rank: number;
  title: string;
  confidence: string;
}

export interface ProcessTriageReport {
  subject: string;
  findings?: ProcessTriageFinding[];
  rootCause?: { hypotheses?: ProcessTriageHypothesis[] };
  critique?: { verdict: string; issues?: { kind: string; detail: string }[] };
  resolution?: { summary?: string; steps?: { action: string; safe: boolean }[] };
}

export interface ProcessTriageResult {
  /** Self-contained rendering for the HTML preview; empty when the answer lacks it. */
  html: string;
  report: ProcessTriageReport;
}
