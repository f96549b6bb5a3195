// Saved HTML dashboards (DashboardError) and scheduled flows (FlowError).

import { DashboardError, FlowError } from '../core/errors';
import { requestJSON, requestTolerant, requestVoid, type RequestContext } from '../core/request';
import type { Dashboard, DashboardHTML, DashboardListResponse, DashboardSaveRequest } from '../types/dashboard';
import type { FlowRegisterResult, FlowRunResult, FlowRunSummary, FlowWireDef } from '../types/flow';
import { requestList } from './tolerantList';

export interface DashboardClient {
  listDashboards(): Promise<DashboardListResponse>;
  getDashboardHTML(id: string): Promise<DashboardHTML>;
  saveDashboard(req: DashboardSaveRequest): Promise<Dashboard>;
  deleteDashboard(id: string): Promise<void>;
  listFlows(): Promise<FlowWireDef[]>;
  /** Publishes the flow. */
  registerFlow(def: FlowWireDef): Promise<FlowRegisterResult>;
  /**
   * Runs a published flow by id, or, with a draft, trial-runs the draft
   * without any lookup. The request stays open while the run works.
   */
  runFlow(id: string, workspace?: string, draft?: FlowWireDef): Promise<FlowRunResult>;
  flowHistory(id: string): Promise<FlowRunSummary[]>;
}

export function createDashboardClient(ctx: RequestContext): DashboardClient {
  const flow = { rule: 'message', errorKind: FlowError } as const;
  const dashboard = { rule: 'message', errorKind: DashboardError } as const;

  return {
    listDashboards: () =>
      requestJSON(ctx, { ...dashboard, path: '/api/dashboards', label: 'dashboard list', rule: 'status' }),
    getDashboardHTML: (id) =>
      requestJSON(ctx, { ...dashboard, path: '/api/dashboards/html', query: { id }, label: 'dashboard html' }),
    saveDashboard: (req) =>
      requestJSON(ctx, { ...dashboard, method: 'POST', path: '/api/dashboards', json: req, label: 'dashboard save' }),
    deleteDashboard: (id) =>
      requestVoid(ctx, {
        ...dashboard,
        method: 'DELETE',
        path: '/api/dashboards',
        query: { id },
        label: 'dashboard delete',
      }),

    listFlows: () => requestList(ctx, { ...flow, path: '/api/flows', label: 'flow list', listBodyLabel: true }),
    async registerFlow(def) {
      const answer = await requestTolerant<{ id?: unknown }>(
        ctx,
        { ...flow, method: 'POST', path: '/api/flows', json: def, label: 'flow register' },
        {},
      );
      const id = typeof answer.id === 'string' && answer.id !== '' ? answer.id : def.id;
      return { ok: true, id };
    },
    runFlow: (id, workspace, draft) =>
      requestJSON(
        ctx,
        draft
          ? { ...flow, method: 'POST', path: '/api/flows/run', json: draft, label: 'flow run' }
          : { ...flow, method: 'POST', path: '/api/flows/run', query: { id, workspace }, label: 'flow run' },
      ),
    flowHistory: (id) =>
      requestList(ctx, { ...flow, path: '/api/flows/runs', query: { id }, label: 'flow history', listBodyLabel: true }),
  };
}
