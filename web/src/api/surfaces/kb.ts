// Knowledge base per scope: state, sync, queries, generated documents and agents.
import * as v from '../core/schema';
import { KBError } from '../core/errors';
import { requestJSON, type RequestContext } from '../core/request';
import {
  KBAgentsSchema,
  KBDocSchema,
  KBDocSummarySchema,
  KBQueryResponseSchema,
  KBStateSchema,
  type KBAgents,
  type KBDoc,
  type KBDocSummary,
  type KBQueryRequest,
  type KBQueryResponse,
  type KBState,
  type KBSyncRequest,
} from '../types/knowledge';

export interface KBClient {
  kbState(scope: string): Promise<KBState>;
  kbSync(req: KBSyncRequest): Promise<KBState>;
  kbQuery(req: KBQueryRequest): Promise<KBQueryResponse>;
  kbDocs(scope: string): Promise<KBDocSummary[]>;
  kbDoc(scope: string, name: string): Promise<KBDoc>;
  kbAgents(scope: string): Promise<KBAgents>;
}

/** GET /api/kb/docs: the list under `docs`, empty when absent. */
const KBDocsAnswerSchema = v.object({ docs: v.optional(v.array(KBDocSummarySchema), () => []) });

export function createKBClient(ctx: RequestContext): KBClient {
  return {
    kbState: (scope) =>
      requestJSON(
        ctx,
        { path: '/api/kb/state', query: { scope }, label: 'kb state', rule: 'message', errorKind: KBError },
        KBStateSchema,
      ),
    kbSync: (req) =>
      requestJSON(
        ctx,
        { method: 'POST', path: '/api/kb/sync', json: req, label: 'kb sync', rule: 'message', errorKind: KBError },
        KBStateSchema,
      ),
    kbQuery: (req) =>
      requestJSON(
        ctx,
        { method: 'POST', path: '/api/kb/query', json: req, label: 'kb query', rule: 'message', errorKind: KBError },
        KBQueryResponseSchema,
      ),
    kbDocs: async (scope) => {
      const spec = {
        path: '/api/kb/docs',
        query: { scope },
        label: 'kb docs',
        rule: 'status',
        errorKind: KBError,
      } as const;
      return (await requestJSON(ctx, spec, KBDocsAnswerSchema)).docs;
    },
    kbDoc: (scope, name) =>
      requestJSON(
        ctx,
        {
          path: '/api/kb/doc',
          query: { scope, name },
          formQuery: true,
          label: 'kb doc',
          rule: 'status',
          errorKind: KBError,
        },
        KBDocSchema,
      ),
    kbAgents: (scope) =>
      requestJSON(
        ctx,
        { path: '/api/kb/agents', query: { scope }, label: 'kb agents', rule: 'status', errorKind: KBError },
        KBAgentsSchema,
      ),
  };
}
