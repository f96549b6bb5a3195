// Knowledge base per scope: state, sync, queries, generated documents and agents.
import { KBError } from '../core/errors';
import { requestJSON, requestTolerant, type RequestContext } from '../core/request';
import type {
  KBAgents,
  KBDoc,
  KBDocSummary,
  KBQueryRequest,
  KBQueryResponse,
  KBState,
  KBSyncRequest,
} from '../types/knowledge';

export interface KBClient {
  kbState(scope: string): Promise<KBState>;
  kbSync(req: KBSyncRequest): Promise<KBState>;
  kbQuery(req: KBQueryRequest): Promise<KBQueryResponse>;
  kbDocs(scope: string): Promise<KBDocSummary[]>;
  kbDoc(scope: string, name: string): Promise<KBDoc>;
  kbAgents(scope: string): Promise<KBAgents>;
}

export function createKBClient(ctx: RequestContext): KBClient {
  return {
    kbState: (scope) =>
      requestJSON(ctx, {
        path: '/api/kb/state',
        query: { scope },
        label: 'kb state',
        rule: 'message',
        errorKind: KBError,
      }),
    // A sync or query answer that is not JSON counts as an empty object.
    kbSync: (req) =>
      requestTolerant(
        ctx,
        { method: 'POST', path: '/api/kb/sync', json: req, label: 'kb sync', rule: 'message', errorKind: KBError },
        {} as KBState,
      ),
    kbQuery: (req) =>
      requestTolerant(
        ctx,
        { method: 'POST', path: '/api/kb/query', json: req, label: 'kb query', rule: 'message', errorKind: KBError },
        {} as KBQueryResponse,
      ),
    kbDocs: async (scope) => {
      const body = await requestJSON<{ docs?: KBDocSummary[] }>(ctx, {
        path: '/api/kb/docs',
        query: { scope },
        label: 'kb docs',
        rule: 'status',
        errorKind: KBError,
      });
      return body.docs ?? [];
    },
    kbDoc: (scope, name) =>
      requestJSON(ctx, {
        path: '/api/kb/doc',
        query: { scope, name },
        formQuery: true,
        label: 'kb doc',
        rule: 'status',
        errorKind: KBError,
      }),
    kbAgents: (scope) =>
      requestJSON(ctx, {
        path: '/api/kb/agents',
        query: { scope },
        label: 'kb agents',
        rule: 'status',
        errorKind: KBError,
      }),
  };
}
