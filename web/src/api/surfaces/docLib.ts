// Document library: uploaded files split into chunks and embedded for semantic search.
import { KBError } from '../core/errors';
import * as v from '../core/schema';
import { requestJSON, requestTolerant, requestVoid, seg, type RequestContext } from '../core/request';
import {
  DocLibDocumentSchema,
  DocLibSearchHitSchema,
  DocLibStatusSchema,
  type DocLibDocument,
  type DocLibSearchHit,
  type DocLibStatus,
} from '../types/knowledge';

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

/** The search's hits: empty when absent or when the answer is not JSON. */
const SearchAnswerSchema = v.optional(v.object({ hits: v.optional(v.array(DocLibSearchHitSchema), () => []) }), {});

export function createDocLibClient(ctx: RequestContext): DocLibClient {
  return {
    doclibList: () =>
      requestJSON(ctx, { path: '/api/doclib', label: 'doclib list', ...failure }, v.array(DocLibDocumentSchema)),
    doclibUpload: (file) =>
      requestJSON(
        ctx,
        { method: 'POST', path: '/api/doclib', upload: file, label: 'doclib upload', ...failure },
        DocLibDocumentSchema,
      ),
    doclibGet: (id, preview = false) =>
      requestJSON(
        ctx,
        {
          path: `/api/doclib/item/${seg(id)}`,
          query: { preview: preview ? 1 : undefined },
          label: 'doclib get',
          ...failure,
        },
        DocLibDocumentSchema,
      ),
    doclibDelete: (id) =>
      requestVoid(ctx, { method: 'DELETE', path: `/api/doclib/item/${seg(id)}`, label: 'doclib delete', ...failure }),
    doclibSearch: async (query, limit) => {
      const body = await requestTolerant(
        ctx,
        { method: 'POST', path: '/api/doclib/search', json: { query, limit }, label: 'doclib search', ...failure },
        SearchAnswerSchema,
      );
      return body.hits;
    },
    doclibStatus: () =>
      requestJSON(ctx, { path: '/api/doclib/status', label: 'doclib status', ...failure }, DocLibStatusSchema),
  };
}
