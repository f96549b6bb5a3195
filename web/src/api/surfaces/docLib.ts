// Document library: uploaded files split into chunks and embedded for semantic search.
import { KBError } from '../core/errors';
import { requestJSON, requestTolerant, requestVoid, seg, type RequestContext } from '../core/request';
import type { DocLibDocument, DocLibSearchHit, DocLibStatus } from '../types/knowledge';

export interface DocLibClient {
  doclibList(): Promise<DocLibDocument[]>;
  /** Ingestion is synchronous: the answer carries the final status. */
  doclibUpload(file: File | Blob): Promise<DocLibDocument>;
  doclibGet(id: string, preview?: boolean): Promise<DocLibDocument>;
  doclibDelete(id: string): Promise<void>;
  doclibSearch(query: string, limit?: number): Promise<DocLibSearchHit[]>;
  doclibStatus(): Promise<DocLibStatus>;
}

const failure = { rule: 'status', errorKind: KBError } as const;

export function createDocLibClient(ctx: RequestContext): DocLibClient {
  return {
    doclibList: () => requestJSON(ctx, { path: '/api/doclib', label: 'doclib list', ...failure }),
    doclibUpload: (file) =>
      requestJSON(ctx, { method: 'POST', path: '/api/doclib', upload: file, label: 'doclib upload', ...failure }),
    doclibGet: (id, preview = false) =>
      requestJSON(ctx, {
        path: `/api/doclib/item/${seg(id)}`,
        query: { preview: preview ? 1 : undefined },
        label: 'doclib get',
        ...failure,
      }),
    doclibDelete: (id) =>
      requestVoid(ctx, { method: 'DELETE', path: `/api/doclib/item/${seg(id)}`, label: 'doclib delete', ...failure }),
    doclibSearch: async (query, limit) => {
      const body = await requestTolerant<{ hits?: DocLibSearchHit[] }>(
        ctx,
        { method: 'POST', path: '/api/doclib/search', json: { query, limit }, label: 'doclib search', ...failure },
        {},
      );
      return body.hits ?? [];
    },
    doclibStatus: () => requestJSON(ctx, { path: '/api/doclib/status', label: 'doclib status', ...failure }),
  };
}
