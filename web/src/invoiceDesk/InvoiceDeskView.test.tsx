import { render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import type { InvoiceDeskCase, InvoiceDeskDetail, InvoiceDeskState } from '../api';
import { InvoiceDeskView } from './InvoiceDeskView';

const caseIn = (caseId: string, state: InvoiceDeskState, vendor?: string): InvoiceDeskCase => ({
  caseId,
  intakeCaseId: caseId,
  state,
  vendor,
});

/** A desk over fixed details; `hold` keeps the named case's detail back until `release`. */
function deskClient(details: InvoiceDeskDetail[], hold: string[] = []) {
  const held = new Map<string, () => void>();
  const byId = new Map(details.map((d) => [d.case.caseId, d]));
  const client = {
    listInvoiceDeskCases: vi.fn(async () => ({ cases: details.map((d) => d.case) })),
    invoiceDeskKPIs: vi.fn(async () => ({ total: details.length, byState: { captured: 1, extracted: 2 } })),
    getInvoiceDeskCase: vi.fn(
      (id: string) =>
        new Promise<InvoiceDeskDetail>((resolve) => {
          const answer = () => resolve(byId.get(id)!);
          if (hold.includes(id)) held.set(id, answer);
          else answer();
        }),
    ),
    runInvoiceDeskAction: vi.fn(async (req: { case_id: string }): Promise<InvoiceDeskDetail> => byId.get(req.case_id)!),
  };
  return { client, release: (id: string) => held.get(id)?.() };
}

const cases = () => screen.getByRole('region', { name: 'Invoice cases' });
const detail = () => screen.getByRole('region', { name: 'Case detail' });
const pick = (name: RegExp) => userEvent.click(within(cases()).getByRole('button', { name }));

const extracted: InvoiceDeskDetail = {
  case: caseIn('case-e', 'extracted', 'ACME'),
  extraction: {
    method: 'ocr',
    path: 'scan.pdf',
    fields: [
      { field: 'supplier', value: 'ACME', confidence: 0.79, source: 'ocr' },
      { field: 'grossAmount', value: '12.00', confidence: 0.8, source: 'ocr' },
    ],
  },
};
const pending: InvoiceDeskDetail = {
  case: caseIn('case-p', 'pending_approval', 'Bolt'),
  approvals: [
    { approvalId: 'a1', caseId: 'case-p', level: 1, requiredRole: 'ap-clerk', status: 'pending' },
    { approvalId: 'a2', caseId: 'case-p', level: 2, requiredRole: 'ap-lead', status: 'pending' },
  ],
};

describe('InvoiceDeskView', () => {
  it('lists with counts and the hint; a case without vendor and amount reads so', async () => {
    const { client } = deskClient([{ case: caseIn('case-bare', 'held') }]);
    render(<InvoiceDeskView client={client} />);
    expect(await within(cases()).findByText('1 cases · captured → posted, audited')).toBeInTheDocument();
    expect(within(cases()).getByRole('button', { name: 'Open (3)' })).toHaveAttribute('aria-pressed', 'true');
    expect(within(cases()).getByRole('button', { name: /unknown vendor — · case-bare held/ })).toBeInTheDocument();
    expect(client.listInvoiceDeskCases).toHaveBeenCalledWith(['captured', 'extracted', 'validated']);

    await userEvent.click(within(cases()).getByRole('button', { name: 'Held (0)' }));
    expect(client.listInvoiceDeskCases).toHaveBeenLastCalledWith(['held']);
    expect(client.invoiceDeskKPIs).toHaveBeenCalledTimes(2);
  });

  it('drops the detail of an earlier selection that answers late', async () => {
    const { client, release } = deskClient([extracted, pending], ['case-e']);
    render(<InvoiceDeskView client={client} />);
    await within(cases()).findByRole('button', { name: /^ACME/ });
    await pick(/^ACME/);
    await pick(/^Bolt/);
    await within(detail()).findByRole('heading', { name: 'Bolt' });
    release('case-e');
    await Promise.resolve();
    expect(within(detail()).getByRole('heading', { name: 'Bolt' })).toBeInTheDocument();
    expect(within(detail()).queryByRole('heading', { name: 'ACME' })).toBeNull();
  });

  it('confirms only with a company code, upper-cased as typed and sent trimmed', async () => {
    const { client } = deskClient([extracted]);
    render(<InvoiceDeskView client={client} />);
    await within(cases()).findByRole('button', { name: /^ACME/ });
    await pick(/^ACME/);
    const confirm = await within(detail()).findByRole('button', { name: 'Confirm & validate' });
    expect(confirm).toBeDisabled();
    expect(confirm).toHaveAttribute('title', 'Enter the company code (BUKRS) before confirming');
    const field = within(detail()).getByRole('textbox', { name: 'Company code' });
    expect(field).toHaveAttribute('placeholder', 'BUKRS');
    await userEvent.type(field, ' de01 ');
    expect(field).toHaveValue(' DE01 ');
    await userEvent.click(confirm);
    expect(client.runInvoiceDeskAction).toHaveBeenCalledWith({
      case_id: 'case-e',
      action: 'confirm',
      companyCode: 'DE01',
    });

    const rows = within(within(detail()).getByRole('region', { name: 'Extraction (ocr)' })).getAllByRole('row');
    expect(rows.map((row) => row.textContent)).toEqual(['supplierACME79 % low', 'grossAmount12.0080 %']);
  });

  it('approves per pending level and rejects the case at the first one', async () => {
    const { client } = deskClient([pending]);
    render(<InvoiceDeskView client={client} />);
    await within(cases()).findByRole('button', { name: /^Bolt/ });
    await pick(/^Bolt/);
    await within(detail()).findByRole('button', { name: 'Approve L1 · ap-clerk' });
    expect(within(detail()).getByRole('button', { name: 'Approve L2 · ap-lead' })).toBeInTheDocument();
    await userEvent.click(within(detail()).getByRole('button', { name: 'Reject case' }));
    expect(client.runInvoiceDeskAction).toHaveBeenCalledWith({
      case_id: 'case-p',
      action: 'decide',
      level: 1,
      status: 'rejected',
      reason: 'rejected at desk',
    });
  });

  it('shows a refusal, keeps the detail and refreshes; the banner goes only with the next action', async () => {
    const { client } = deskClient([pending]);
    client.runInvoiceDeskAction.mockRejectedValueOnce(new Error('invoice desk: action decide not allowed from held'));
    render(<InvoiceDeskView client={client} />);
    await within(cases()).findByRole('button', { name: /^Bolt/ });
    await pick(/^Bolt/);
    await userEvent.click(await within(detail()).findByRole('button', { name: 'Approve L1 · ap-clerk' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('invoice desk: action decide not allowed from held');
    expect(within(detail()).getByRole('heading', { name: 'Bolt' })).toBeInTheDocument();
    await waitFor(() => expect(client.listInvoiceDeskCases).toHaveBeenCalledTimes(2));

    await userEvent.click(within(cases()).getByRole('button', { name: /^Approval/ }));
    await waitFor(() => expect(client.listInvoiceDeskCases).toHaveBeenCalledTimes(3));
    expect(screen.getByRole('alert')).toBeInTheDocument();
    await userEvent.click(within(detail()).getByRole('button', { name: 'Approve L1 · ap-clerk' }));
    await waitFor(() => expect(screen.queryByRole('alert')).toBeNull());
  });
});
