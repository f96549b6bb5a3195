// The read-only process-configuration troubleshooter. It works without an SAP
// connection (with caveats); the engine answers 400 without document number and
// problem text and 503 while the service is not present.

import { requestJSON, type RequestContext } from '../core/request';
import { ProcessTriageResultSchema, type ProcessTriageRequest, type ProcessTriageResult } from '../types/processTriage';

export interface ProcessTriageClient {
  processtriage(req: ProcessTriageRequest): Promise<ProcessTriageResult>;
}

export function createProcessTriageClient(ctx: RequestContext): ProcessTriageClient {
  return {
    processtriage(req) {
      return requestJSON(
        ctx,
        { method: 'POST', path: '/api/processtriage', json: req, label: 'process triage', rule: 'message-nonempty' },
        ProcessTriageResultSchema,
      );
    },
  };
}
