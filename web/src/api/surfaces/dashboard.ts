// Saved HTML dashboards (DashboardError) and scheduled flows (FlowError).

import { DashboardError, FlowError } from '../core/errors';
import * as v from '../core/schema';
import { requestJSON, requestTolerant, requestVoid, type RequestContext } from '../core/request';
import {
  DashboardHTMLSchema,
  DashboardListResponseSchema,
  DashboardSchema,
  type Dashboard,
  type DashboardHTML,
  type DashboardListResponse,
  type DashboardSaveRequest,
} from '../types/dashboard';
import {
  FlowRunResultSchema,
  FlowRunSummarySchema,
  FlowWireDefSchema,
  type FlowRegisterResult,
  type FlowRunResult,
  type FlowRunSummary,
  type FlowWireDef,
} from '../types/flow';
import { listOrNone } from './answerFields';

/**
 * The publish answer: the flow's id when the engine names one (not JSON counts as an empty record;
 * an id of the wrong type is an invalid answer, never the draft's own id in its place).
 */
const RegisterAnswerSchema = v.optional(v.object({ id: v.optional(v.string()) }), {});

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
      requestJSON(
        ctx,
        { ...dashboard, path: '/api/dashboards', label: 'dashboard list', rule: 'status' },
        DashboardListResponseSchema,
      ),
    getDashboardHTML: (id) =>
      requestJSON(
        ctx,
        { ...dashboard, path: '/api/dashboards/html', query: { id }, label: 'dashboard html' },
        DashboardHTMLSchema,
      ),
    saveDashboard: (req) =>
      requestJSON(
        ctx,
        { ...dashboard, method: 'POST', path: '/api/dashboards', json: req, label: 'dashboard save' },
        DashboardSchema,
      ),
    deleteDashboard: (id) =>
      requestVoid(ctx, {
        ...dashboard,
        method: 'DELETE',
        path: '/api/dashboards',
        query: { id },
        label: 'dashboard delete',
      }),

    listFlows: () =>
      requestTolerant(
        ctx,
        { ...flow, path: '/api/flows', label: 'flow list', listBodyLabel: true },
        listOrNone(FlowWireDefSchema),
      ),
    async registerFlow(def) {
      const answer = await requestTolerant(
        ctx,
        { ...flow, method: 'POST', path: '/api/flows', json: def, label: 'flow register' },
        RegisterAnswerSchema,
      );
      return { ok: true, id: answer.id || def.id };
    },
    runFlow: (id, workspace, draft) =>
      requestJSON(
        ctx,
        draft
          ? { ...flow, method: 'POST', path: '/api/flows/run', json: draft, label: 'flow run' }
          : { ...flow, method: 'POST', path: '/api/flows/run', query: { id, workspace }, label: 'flow run' },
        FlowRunResultSchema,
      ),
    flowHistory: (id) =>
      requestTolerant(
        ctx,
        { ...flow, path: '/api/flows/runs', query: { id }, label: 'flow history', listBodyLabel: true },
        listOrNone(FlowRunSummarySchema),
      ),
  };
}
