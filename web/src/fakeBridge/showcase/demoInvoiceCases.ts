// The demo's three invoice cases, all on the demo system; `updatedAt` is when the client was made.
import type { InvoiceDeskCase } from '../../api/types/invoiceDesk';

export function demoInvoiceCases(updatedAt: string): InvoiceDeskCase[] {
  const onDevsys = { systemId: 'devsys', updatedAt, currency: 'EUR' };
  return [
    {
      ...onDevsys,
      caseId: 'case-demo1',
      intakeCaseId: 'case-demo1',
      state: 'captured',
      vendor: 'TESTVENDOR',
      amount: '119.00',
      invoiceRef: 'INV-DEMO-1',
    },
    {
      ...onDevsys,
      caseId: 'case-demo2',
      intakeCaseId: 'case-demo2',
      state: 'exception',
      vendor: 'TESTVENDOR',
      amount: '6400.00',
      holdCode: 'PRICE_MISMATCH',
      parkedDoc: '5100000002',
      parkedYear: '2026',
    },
    {
      ...onDevsys,
      caseId: 'case-demo3',
      intakeCaseId: 'case-demo3',
      state: 'pending_approval',
      vendor: 'TESTSUPPLIER2',
      amount: '980.00',
      parkedDoc: '5100000003',
      parkedYear: '2026',
    },
  ];
}
