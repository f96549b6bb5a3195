import { describe, expect, it } from 'vitest';
import type { ProcessTriageRequest } from '../api/types/processTriage';
import { FakeBridgeClient } from './FakeBridgeClient';

describe('demo process triage', () => {
  it.each<[string, ProcessTriageRequest, string]>([
    ['the problem text first', { problemText: 'Wrong price', module: 'O2C', documentNumber: '4711' }, 'Wrong price'],
    [
      'module, type and number that are set',
      { module: 'O2C', documentType: 'OR', documentNumber: '4711' },
      'O2C · OR · 4711',
    ],
    ['skipping what is empty', { module: '', documentNumber: '4711' }, '4711'],
    ['a fallback without any', {}, 'Business process triage'],
  ])('names its subject by %s', async (_label, request, subject) => {
    const { report, html } = await new FakeBridgeClient().processtriage(request);
    expect(report.subject).toBe(subject);
    expect(html).toContain(`<strong>${subject}</strong> (demo)`);
  });

  it('puts the subject into its page as text only', async () => {
    const subject = '<img src=x onerror="alert(1)"> & \'quotes\'';
    const { html } = await new FakeBridgeClient().processtriage({ problemText: subject });
    const page = new DOMParser().parseFromString(html, 'text/html');
    expect(page.querySelector('img')).toBeNull();
    expect(page.querySelector('strong')?.textContent).toBe(subject);
    expect(page.querySelector('h1')?.textContent).toBe('Business Process Configuration Triage');
  });

  it('answers the fixed report', async () => {
    const { report } = await new FakeBridgeClient().processtriage({ documentNumber: '1' });
    expect(report.findings).toEqual([
      expect.objectContaining({ code: 'PRICING_PROCEDURE_MISSING', severity: 'critical' }),
    ]);
    expect(report.rootCause?.hypotheses).toEqual([
      { rank: 1, title: 'Pricing procedure not determined (demo)', confidence: 'high' },
    ]);
    expect(report.critique).toEqual({
      verdict: 'revise',
      issues: [{ kind: 'missing-evidence', detail: 'demo: live SAP evidence not gathered' }],
    });
    expect(report.resolution?.steps).toEqual([{ action: 'Review pricing customizing (demo)', safe: true }]);
  });
});
