// The invoice desk's worklist and case life cycle.
import { InvoiceDeskError } from '../core/errors';
import { requestJSON, type RequestContext, type RequestSpec } from '../core/request';
import * as v from '../core/schema';
import {
  InvoiceDeskCaseListSchema,
  InvoiceDeskCaseSchema,
  InvoiceDeskDetailSchema,
  InvoiceDeskKPIsSchema,
  type InvoiceDeskCase,
  type InvoiceDeskCaseList,
  type InvoiceDeskDetail,
  type InvoiceDeskKPIs,
  type InvoiceDeskRunRequest,
  type InvoiceDeskState,
} from '../types/invoiceDesk';

/** The register answer: the case under `case`. */
const RegisterAnswerSchema = v.object({ case: InvoiceDeskCaseSchema });

export interface InvoiceDeskClient {
  registerInvoiceDeskCase(intakeCaseId: string, systemId?: string): Promise<InvoiceDeskCase>;
  listInvoiceDeskCases(states?: InvoiceDeskState[]): Promise<InvoiceDeskCaseList>;
  getInvoiceDeskCase(caseId: string): Promise<InvoiceDeskDetail>;
  /** Runs one step of the case and gives the case after it. */
  runInvoiceDeskAction(req: InvoiceDeskRunRequest): Promise<InvoiceDeskDetail>;
  invoiceDeskKPIs(): Promise<InvoiceDeskKPIs>;
}

function desk(label: string, rule: RequestSpec['rule'], spec: Omit<RequestSpec, 'label' | 'rule'>): RequestSpec {
  return { ...spec, label, rule, errorKind: InvoiceDeskError };
}

export function createInvoiceDeskClient(ctx: RequestContext): InvoiceDeskClient {
  return {
    registerInvoiceDeskCase: async (intakeCaseId, systemId) => {
      const body = await requestJSON(
        ctx,
        desk('invoice desk register', 'message', {
          method: 'POST',
          path: '/api/invoicedesk/register',
          json: { intake_case_id: intakeCaseId, system_id: systemId ?? '' },
        }),
        RegisterAnswerSchema,
      );
      return body.case;
    },
    listInvoiceDeskCases: (states = []) =>
      requestJSON(
        ctx,
        desk('invoice desk cases', 'status', {
          path: '/api/invoicedesk/cases',
          query: { state: states.length > 0 ? states.join(',') : undefined },
        }),
        InvoiceDeskCaseListSchema,
      ),
    getInvoiceDeskCase: (caseId) =>
      requestJSON(
        ctx,
        desk('invoice desk case', 'message', { path: '/api/invoicedesk/case', query: { id: caseId } }),
        InvoiceDeskDetailSchema,
      ),
    runInvoiceDeskAction: (req) =>
      requestJSON(
        ctx,
        desk('invoice desk run', 'message', { method: 'POST', path: '/api/invoicedesk/run', json: req }),
        InvoiceDeskDetailSchema,
      ),
    invoiceDeskKPIs: () =>
      requestJSON(ctx, desk('invoice desk kpis', 'status', { path: '/api/invoicedesk/kpis' }), InvoiceDeskKPIsSchema),
  };
}
