// Dashboards, process triage and the invoice desk of the demo engine. Dashboards
// (dashboardSurface.ts) and the triage (processTriage.ts) are complete; projects, briefs, flows,
// coding and build runs have surfaces of their own; the rest is minimal: valid empty or canned
// records that never move; the workflow simulations replace them.
import type { DashboardClient } from '../api/surfaces/dashboard';
import type { InvoiceDeskClient } from '../api/surfaces/invoiceDesk';
import type { ProcessTriageClient } from '../api/surfaces/processTriage';
import { createFakeDashboards } from './dashboardSurface';
import { triageResult } from './processTriage';
import type { FakeState } from './state';

type Workflows = Omit<DashboardClient, 'listFlows' | 'registerFlow' | 'runFlow' | 'flowHistory'> &
  ProcessTriageClient &
  InvoiceDeskClient;

export function createFakeWorkflows(_state: FakeState): Workflows {
  const invoiceCaseNotFound = (id: string): never => {
    throw new Error(`invoice desk: case ${id} not found`);
  };

  return {
    ...createFakeDashboards(),
    processtriage: async (req) => triageResult(req),

    async registerInvoiceDeskCase(intakeCaseId, systemId) {
      return {
        caseId: intakeCaseId,
        intakeCaseId,
        systemId: systemId || 'devsys',
        state: 'captured',
        updatedAt: new Date().toISOString(),
      };
    },
    async listInvoiceDeskCases() {
      return { cases: [] };
    },
    getInvoiceDeskCase: async (caseId) => invoiceCaseNotFound(caseId),
    runInvoiceDeskAction: async (req) => invoiceCaseNotFound(req.case_id),
    async invoiceDeskKPIs() {
      return { total: 0, byState: {} };
    },
  };
}
