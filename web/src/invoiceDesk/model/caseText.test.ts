import { describe, expect, it } from 'vitest';
import type { InvoiceDeskCase } from '../../api';
import { approvalLine, caseRowLine, checkLine, confidenceText, detailHeadLine, eventLine } from './caseText';

const bare: InvoiceDeskCase = { caseId: 'case-x', intakeCaseId: 'case-x', state: 'captured' };
const parked: InvoiceDeskCase = {
  ...bare,
  state: 'posted',
  systemId: 'devsys',
  amount: '980.00',
  currency: 'EUR',
  invoiceRef: 'INV-9',
  parkedDoc: '5100000003',
  parkedYear: '2026',
  postedDoc: '5100000003',
};

describe('case lines', () => {
  it.each([
    [bare, '— · case-x', 'case-x · no system · amount unknown'],
    [parked, '980.00 EUR · INV-9', 'case-x · devsys · 980.00 EUR · parked 5100000003/2026 · posted 5100000003'],
  ])('row and head of %#', (c, row, head) => {
    expect(caseRowLine(c)).toBe(row);
    expect(detailHeadLine(c)).toBe(head);
  });

  it.each([
    [0.79, '79 %'],
    [0.8, '80 %'],
    [1, '100 %'],
  ])('confidence %s reads %s', (confidence, text) => {
    expect(confidenceText(confidence)).toBe(text);
  });

  it('writes checks, approvals and audit events with their optional parts', () => {
    expect(checkLine({ name: 'duplicate-risk', status: 'pass' })).toBe('duplicate-risk: pass');
    expect(checkLine({ name: 'price', status: 'fail', reason: 'beyond tolerance' })).toBe(
      'price: fail — beyond tolerance',
    );
    const approval = { approvalId: 'a', caseId: 'c', level: 1, requiredRole: 'ap-clerk', status: 'pending' as const };
    expect(approvalLine(approval)).toBe('L1 ap-clerk — pending');
    expect(approvalLine({ ...approval, status: 'approved', decidedBy: 'user:TESTUSER' })).toBe(
      'L1 ap-clerk — approved (user:TESTUSER)',
    );
    const event = {
      eventId: 'e',
      caseId: 'c',
      seq: 2,
      action: 'park',
      fromState: 'validated' as const,
      toState: 'parked' as const,
      at: '',
    };
    expect(eventLine(event)).toBe('#2 park: validated → parked');
    expect(eventLine({ ...event, actor: 'desk:auto', refs: ['5100000099', '2026'] })).toBe(
      '#2 park: validated → parked · desk:auto · 5100000099, 2026',
    );
  });
});
