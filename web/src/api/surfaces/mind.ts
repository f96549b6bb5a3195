// The Mind: the semantic memory graph built from chats the user chose to save.
import { MindError } from '../core/errors';
import { requestJSON, requestTolerant, requestVoid, seg, type RequestContext, type RequestSpec } from '../core/request';
import {
  MindGraphSchema,
  MindHealthSchema,
  MindSessionDetailSchema,
  MindSessionSchema,
  MindSummaryResultSchema,
  type MindGraph,
  type MindGraphRequest,
  type MindHealth,
  type MindSaveTurn,
  type MindSession,
  type MindSessionDetail,
  type MindSummaryResult,
} from '../types/mind';
import { listOrNone } from './answerFields';

export interface MindClient {
  mindGraph(req: MindGraphRequest): Promise<MindGraph>;
  /** "Save to My Mind": stores the turns as events of the session and summarises them. */
  summarizeMind(sessionId: string, turns?: MindSaveTurn[]): Promise<MindSummaryResult>;
  mindSessions(limit?: number): Promise<MindSession[]>;
  mindSessionDetail(id: string): Promise<MindSessionDetail>;
  mindEntities(limit?: number): Promise<MindGraph>;
  renameMindSession(id: string, title: string): Promise<void>;
  deleteMindSession(id: string): Promise<void>;
  mindHealth(): Promise<MindHealth>;
  pinMindSession(id: string): Promise<void>;
  unpinMindSession(id: string): Promise<void>;
  clearMind(): Promise<void>;
}

function mindSpec(label: string, spec: Omit<RequestSpec, 'label' | 'rule' | 'errorKind'>): RequestSpec {
  return { ...spec, label, rule: 'message', errorKind: MindError };
}

function sessionPath(id: string): string {
  return `/api/mind/sessions/${seg(id)}`;
}

export function createMindClient(ctx: RequestContext): MindClient {
  return {
    mindGraph: async ({ focus, hops, minWeight, limit }) => {
      // The address always carries the "?", also when no key is given.
      const params = new URLSearchParams();
      if (focus) params.append('focus', focus);
      if (hops !== undefined) params.append('hops', String(hops));
      if (minWeight !== undefined) params.append('min_weight', String(minWeight));
      if (limit !== undefined) params.append('limit', String(limit));
      const spec = mindSpec('mind graph', { path: `/api/mind/graph?${params.toString()}` });
      return requestJSON(ctx, spec, MindGraphSchema);
    },
    summarizeMind: async (sessionId, turns) => {
      const spec = mindSpec('summarize', {
        method: 'POST',
        path: '/api/mind/summarize',
        query: { session: sessionId },
        json: { session: sessionId, turns: turns ?? [] },
      });
      const { ok, error } = await requestJSON(ctx, spec, MindSummaryResultSchema);
      return error === undefined ? { ok } : { ok, error };
    },
    mindSessions: async (limit) => {
      const spec = mindSpec('mind sessions', {
        path: '/api/mind/sessions',
        query: { limit },
        formQuery: true,
        listBodyLabel: true,
      });
      return requestTolerant(ctx, spec, listOrNone(MindSessionSchema));
    },
    mindSessionDetail: (id) => {
      return requestJSON(ctx, mindSpec('mind session', { path: sessionPath(id) }), MindSessionDetailSchema);
    },
    mindEntities: async (limit) => {
      const spec = mindSpec('mind entities', { path: '/api/mind/entities', query: { limit }, formQuery: true });
      return requestJSON(ctx, spec, MindGraphSchema);
    },
    renameMindSession: (id, title) =>
      requestVoid(ctx, mindSpec('rename', { method: 'PATCH', path: sessionPath(id), json: { title } })),
    deleteMindSession: async (id) => {
      try {
        await requestVoid(ctx, mindSpec('delete', { method: 'DELETE', path: sessionPath(id) }));
      } catch (err) {
        // Already forgotten (a repeated click after a race): nothing left to do.
        if (err instanceof MindError && err.status === 404) return;
        throw err;
      }
    },
    mindHealth: () => requestJSON(ctx, mindSpec('health', { path: '/api/mind/health' }), MindHealthSchema),
    pinMindSession: (id) => requestVoid(ctx, mindSpec('pin', { method: 'POST', path: `${sessionPath(id)}/pin` })),
    unpinMindSession: (id) => requestVoid(ctx, mindSpec('unpin', { method: 'DELETE', path: `${sessionPath(id)}/pin` })),
    clearMind: () => requestVoid(ctx, mindSpec('clear', { method: 'DELETE', path: '/api/mind' })),
  };
}
