import { describe, expect, it } from 'vitest';
import type { InvoiceDeskRunRequest } from '../api/types/invoiceDesk';
import { FakeBridgeClient } from './FakeBridgeClient';

const run = (client: FakeBridgeClient, case_id: string, action: string, extra: Partial<InvoiceDeskRunRequest> = {}) =>
  client.runInvoiceDeskAction({ case_id, action, ...extra });

describe('demo invoice desk', () => {
  it('holds the three demo cases, lists them by state and counts them', async () => {
    const client = new FakeBridgeClient();
    const all = await client.listInvoiceDeskCases();
    expect(all.cases.map((c) => [c.caseId, c.state, c.vendor, c.amount])).toEqual([
      ['case-demo1', 'captured', 'TESTVENDOR', '119.00'],
      ['case-demo2', 'exception', 'TESTVENDOR', '6400.00'],
      ['case-demo3', 'pending_approval', 'TESTSUPPLIER2', '980.00'],
    ]);
    const parked = await client.listInvoiceDeskCases(['parked', 'exception']);
    expect(parked.cases.map((c) => c.caseId)).toEqual(['case-demo2']);
    expect(await client.invoiceDeskKPIs()).toEqual({
      total: 3,
      byState: { captured: 1, exception: 1, pending_approval: 1 },
    });

    await client.registerInvoiceDeskCase('intake-7');
    await client.registerInvoiceDeskCase('case-demo1', 'prdsys');
    const after = await client.listInvoiceDeskCases();
    expect(after.cases.map((c) => [c.caseId, c.systemId])).toEqual([
      ['intake-7', 'devsys'],
      ['case-demo1', 'devsys'],
      ['case-demo2', 'devsys'],
      ['case-demo3', 'devsys'],
    ]);
  });

  it('walks a captured case to posted, parking it on the way', async () => {
    const client = new FakeBridgeClient();
    const captured = await client.getInvoiceDeskCase('case-demo1');
    expect(captured.extraction).toBeUndefined();
    expect(captured.approvals?.[0].status).toBe('pending');

    for (const action of ['extract', 'confirm', 'park', 'match', 'decide']) await run(client, 'case-demo1', action);
    const posted = await run(client, 'case-demo1', 'post');
    expect(posted.case).toMatchObject({
      state: 'posted',
      parkedDoc: '5100000099',
      parkedYear: '2026',
      postedDoc: '5100000099',
    });
    expect(posted.posting?.companyCode).toBe('1000');
    expect(posted.extraction?.fields).toEqual([
      { field: 'supplier', value: 'TESTVENDOR', confidence: 1, source: 'ubl' },
      { field: 'grossAmount', value: '119.00', confidence: 1, source: 'ubl' },
    ]);
    expect(posted.approvals?.[0]).toMatchObject({ status: 'approved', decidedBy: 'user:TESTUSER' });
  });

  it.each([
    ['approved', 'approved', undefined],
    [undefined, 'approved', undefined],
    ['rejected', 'rejected', 'rejected at desk'],
  ])('decide with status %s moves the case to %s', async (status, state, reason) => {
    const client = new FakeBridgeClient();
    const detail = await run(client, 'case-demo3', 'decide', { level: 1, status, reason: 'rejected at desk' });
    expect(detail.case.state).toBe(state);
    expect(detail.approvals?.[0]).toMatchObject({ status: state, decidedBy: 'user:TESTUSER' });
    expect(detail.approvals?.[0].reason).toBe(reason);
  });

  it('keeps a case in exception on a new match, with the engine note', async () => {
    const client = new FakeBridgeClient();
    const detail = await run(client, 'case-demo2', 'match');
    expect(detail.case.state).toBe('exception');
    expect(detail.note).toBe('Demo: price variance beyond tolerance — resolve after buyer confirmation.');
  });

  it.each([
    ['case-demo1', 'post', 'invoice desk: action post not allowed from captured'],
    ['case-demo2', 'hold', 'invoice desk: action hold not allowed from exception'],
    ['case-gone', 'extract', 'invoice desk: case case-gone not found'],
  ])('refuses %s %s and changes nothing', async (caseId, action, message) => {
    const client = new FakeBridgeClient();
    const before = await client.listInvoiceDeskCases();
    await expect(run(client, caseId, action)).rejects.toThrow(message);
    expect(await client.listInvoiceDeskCases()).toEqual(before);
  });

  it('answers copies, so a caller cannot change a case', async () => {
    const client = new FakeBridgeClient();
    const detail = await client.getInvoiceDeskCase('case-demo1');
    detail.case.state = 'posted';
    expect((await client.getInvoiceDeskCase('case-demo1')).case.state).toBe('captured');
    await expect(client.getInvoiceDeskCase('nope')).rejects.toThrow('invoice desk: case nope not found');
  });
});
