// The demo's process triage: a fixed report about the subject, without an SAP system to diagnose.
import type { ProcessTriageRequest, ProcessTriageResult } from '../api/types/processTriage';
import { escapeHtml } from '../markdown';

const FINDING_TITLE = 'Pricing procedure not determined (demo)';

export function triageSubject(req: ProcessTriageRequest): string {
  if (req.problemText) return req.problemText;
  const parts = [req.module, req.documentType, req.documentNumber].filter((part) => part);
  return parts.length > 0 ? parts.join(' · ') : 'Business process triage';
}

function triagePage(subject: string): string {
  return [
    '<!doctype html><html><head><meta charset="utf-8"><title>Business Process Configuration Triage</title></head><body>',
    '<h1>Business Process Configuration Triage</h1>',
    `<p><strong>${escapeHtml(subject)}</strong> (demo)</p>`,
    '<p>Connect a SAP system to run the live staged diagnosis.</p>',
    '</body></html>',
  ].join('\n');
}

export function triageResult(req: ProcessTriageRequest): ProcessTriageResult {
  const subject = triageSubject(req);
  return {
    html: triagePage(subject),
    report: {
      subject,
      findings: [
        {
          code: 'PRICING_PROCEDURE_MISSING',
          domain: 'determination',
          title: FINDING_TITLE,
          severity: 'critical',
          confidence: 'high',
          rootCause: 'Demo finding — connect a SAP system for a real diagnosis.',
        },
      ],
      rootCause: { hypotheses: [{ rank: 1, title: FINDING_TITLE, confidence: 'high' }] },
      critique: {
        verdict: 'revise',
        issues: [{ kind: 'missing-evidence', detail: 'demo: live SAP evidence not gathered' }],
      },
      resolution: {
        summary: 'Primary candidate (demo): pricing procedure',
        steps: [{ action: 'Review pricing customizing (demo)', safe: true }],
      },
    },
  };
}
