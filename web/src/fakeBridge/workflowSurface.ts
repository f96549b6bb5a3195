// Dashboards and process triage of the demo engine (dashboardSurface.ts, processTriage.ts);
// projects, briefs, flows, coding and build runs and the invoice desk have surfaces of their own.
import type { DashboardClient } from '../api/surfaces/dashboard';
import type { ProcessTriageClient } from '../api/surfaces/processTriage';
import { createFakeDashboards } from './dashboardSurface';
import type { DemoDashboard } from './showcase/demoDashboards';
import { triageResult } from './processTriage';

type Workflows = Omit<DashboardClient, 'listFlows' | 'registerFlow' | 'runFlow' | 'flowHistory'> & ProcessTriageClient;

export function createFakeWorkflows(dashboards?: readonly DemoDashboard[]): Workflows {
  return {
    ...createFakeDashboards(dashboards),
    processtriage: async (req) => triageResult(req),
  };
}
