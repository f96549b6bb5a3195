import { describe, expect, it } from 'vitest';
import type { InvoiceDeskApproval, InvoiceDeskDetail, InvoiceDeskState } from '../../api';
import { actionRequest, deskActions, filterLabel, initialCompanyCode, STATE_FILTERS } from './deskActions';

const detailIn = (state: InvoiceDeskState, approvals: InvoiceDeskApproval[] = []): InvoiceDeskDetail => ({
  case: { caseId: 'c1', intakeCaseId: 'c1', state },
  approvals,
});

const approval = (level: number, status: InvoiceDeskApproval['status'], requiredRole = 'ap-clerk') => ({
  approvalId: `a${level}`,
  caseId: 'c1',
  level,
  requiredRole,
  status,
});

describe('deskActions', () => {
  it.each<[InvoiceDeskState, string[]]>([
    ['captured', ['Extract', 'Reject']],
    ['extracted', ['Confirm & validate', 'Reject']],
    ['validated', ['Park in SAP', 'Reject']],
    ['parked', ['Run 3-way match', 'Hold']],
    ['exception', ['Re-run match', 'Mark resolved', 'Hold']],
    ['approved', ['Post']],
    ['held', ['Release', 'Reject']],
    ['failed', ['Corrected — revalidate']],
    ['posted', []],
    ['rejected', []],
    ['pending_approval', []],
  ])('%s offers %j', (state, labels) => {
    expect(deskActions(detailIn(state)).map((action) => action.label)).toEqual(labels);
  });

  it('offers one approval per pending level, and rejects at the first pending one', () => {
    const detail = detailIn('pending_approval', [
      approval(1, 'approved'),
      approval(2, 'pending', 'ap-lead'),
      approval(3, 'pending', 'cfo'),
    ]);
    const actions = deskActions(detail);
    expect(actions.map((action) => action.label)).toEqual(['Approve L2 · ap-lead', 'Approve L3 · cfo', 'Reject case']);
    expect(actions.map((action) => actionRequest('c1', action, ''))).toEqual([
      { case_id: 'c1', action: 'decide', level: 2, status: 'approved' },
      { case_id: 'c1', action: 'decide', level: 3, status: 'approved' },
      { case_id: 'c1', action: 'decide', level: 2, status: 'rejected', reason: 'rejected at desk' },
    ]);
  });

  it('sends the trimmed company code with the confirmation only', () => {
    const [confirm, reject] = deskActions(detailIn('extracted'));
    expect(confirm.needsCompanyCode).toBe(true);
    expect(actionRequest('c1', confirm, ' 1000 ')).toEqual({ case_id: 'c1', action: 'confirm', companyCode: '1000' });
    expect(actionRequest('c1', reject, '1000')).toEqual({ case_id: 'c1', action: 'reject' });
  });
});

describe('filterLabel', () => {
  it('sums the counts of the filter’s states once they are known', () => {
    const [open, parked] = STATE_FILTERS;
    expect(filterLabel(open, null)).toBe('Open');
    const kpis = { total: 9, byState: { captured: 1, extracted: 2, validated: 4, exception: 2 } };
    expect(filterLabel(open, kpis)).toBe('Open (7)');
    expect(filterLabel(parked, kpis)).toBe('Parked (2)');
    expect(filterLabel(STATE_FILTERS[3], kpis)).toBe('Held (0)');
  });
});

describe('initialCompanyCode', () => {
  it.each([
    [{ posting: { companyCode: '2000' }, extraction: { method: 'ubl', path: 'p', companyCode: '1000' } }, '2000'],
    [{ posting: {}, extraction: { method: 'ubl', path: 'p', companyCode: '1000' } }, '1000'],
    [{}, ''],
  ])('takes the posting draft’s code before the extraction’s', (parts, code) => {
    expect(initialCompanyCode({ ...detailIn('extracted'), ...parts })).toBe(code);
  });
});
