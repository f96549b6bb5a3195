// Wire records of the knowledge base, the document library and the session notes.

import * as v from '../core/schema';

export const KBCountsSchema = v.object({
  objects: v.number(),
  edges: v.number(),
  config: v.number(),
});

export const KBRunSchema = v.object({
  runId: v.string(),
  scope: v.string(),
  systemId: v.optional(v.string()),
  client: v.optional(v.string()),
  startedAt: v.optional(v.string()),
  duration: v.optional(v.string()),
  added: v.number(),
  updated: v.number(),
  deleted: v.number(),
  unchanged: v.number(),
  skipped: v.number(),
});
export type KBRun = v.InferOutput<typeof KBRunSchema>;

export const KBDocSummarySchema = v.object({
  kind: v.string(),
  name: v.string(),
});
export type KBDocSummary = v.InferOutput<typeof KBDocSummarySchema>;

export const KBDocSchema = v.object({
  kind: v.string(),
  name: v.string(),
  content: v.string(),
});
export type KBDoc = v.InferOutput<typeof KBDocSchema>;

const kbStateEntries = {
  /** False while the scope has not been synced. */
  ready: v.boolean(),
  scope: v.optional(v.string()),
  systemId: v.optional(v.string()),
  /** SAP client. */
  client: v.optional(v.string()),
  lastRun: v.optional(KBRunSchema),
  counts: KBCountsSchema,
  docs: v.optional(v.array(KBDocSummarySchema)),
};

export const KBSystemSyncResultSchema = v.object({
  systemId: v.string(),
  client: v.optional(v.string()),
  success: v.boolean(),
  error: v.optional(v.string()),
  /** The system's own state (without per-system results of its own). */
  state: v.optional(v.object(kbStateEntries)),
});
export type KBSystemSyncResult = v.InferOutput<typeof KBSystemSyncResultSchema>;

export const KBStateSchema = v.object({
  ...kbStateEntries,
  /** Per-system results when one sync covered several systems (sync answers only). */
  systems: v.optional(v.array(KBSystemSyncResultSchema)),
});
export type KBState = v.InferOutput<typeof KBStateSchema>;

export interface KBSyncRequest {
  scope: string;
  scopeKind?: string;
  /** Systems to sync; empty or absent means the active system. */
  systemIds?: string[];
}

export type KBQueryKind = 'entity' | 'whereUsed' | 'impact' | 'configForObject';

export interface KBQueryRequest {
  scope: string;
  kind: KBQueryKind;
  entityId?: string;
  entityType?: string;
  objectType?: string;
  package?: string;
  table?: string;
  maxDepth?: number;
  limit?: number;
}

export const KBProvenanceSchema = v.object({
  source: v.string(),
  observedAt: v.optional(v.string()),
  trace: v.optional(v.string()),
  table: v.optional(v.string()),
  span: v.optional(v.string()),
});

export const KBEntitySchema = v.object({
  id: v.string(),
  type: v.string(),
  objectType: v.optional(v.string()),
  package: v.optional(v.string()),
  table: v.optional(v.string()),
  /** Key fields of a configuration entry. */
  key: v.optional(v.record(v.string(), v.string())),
  value: v.optional(v.string()),
  description: v.optional(v.string()),
  provenance: KBProvenanceSchema,
});
export type KBEntity = v.InferOutput<typeof KBEntitySchema>;

export const KBPathSchema = v.object({
  type: v.optional(v.string()),
  /** Entity ids along the path. */
  nodes: v.array(v.string()),
});

export const KBQueryResponseSchema = v.object({
  kind: v.string(),
  entities: v.array(KBEntitySchema),
  paths: v.optional(v.array(KBPathSchema)),
});
export type KBQueryResponse = v.InferOutput<typeof KBQueryResponseSchema>;

export const KBAgentSummarySchema = v.object({
  /** The package scope of one generated agent. */
  scopeId: v.string(),
  tools: v.optional(v.array(v.string())),
  hasSkill: v.boolean(),
});

export const KBAgentsSchema = v.object({
  scope: v.string(),
  ready: v.boolean(),
  generatedAt: v.optional(v.string()),
  scopeIds: v.optional(v.array(v.string())),
  /** Empty: synced, but no agent generated. */
  agents: v.optional(v.array(KBAgentSummarySchema)),
});
export type KBAgents = v.InferOutput<typeof KBAgentsSchema>;

export const DocLibDocumentSchema = v.object({
  id: v.string(),
  name: v.string(),
  kind: v.picklist(['pdf', 'docx', 'xlsx', 'csv', 'text', 'markdown']),
  bytes: v.number(),
  /** SHA-256 of the file, hexadecimal. */
  sha256: v.string(),
  chunks: v.number(),
  status: v.picklist(['ready', 'extracting', 'embedding', 'failed']),
  error: v.optional(v.string()),
  /** Milliseconds since the epoch. */
  ingestedAt: v.number(),
  /** The start of the text, when asked for. */
  preview: v.optional(v.string()),
});
export type DocLibDocument = v.InferOutput<typeof DocLibDocumentSchema>;

export const DocLibSearchHitSchema = v.object({
  docId: v.string(),
  docName: v.string(),
  title: v.string(),
  /** The matching chunk. */
  body: v.string(),
  /** Vector distance; smaller is closer. */
  distance: v.number(),
  sourceUri: v.string(),
});
export type DocLibSearchHit = v.InferOutput<typeof DocLibSearchHitSchema>;

export const DocLibStatusSchema = v.object({
  available: v.boolean(),
  backend: v.string(),
  documents: v.number(),
  chunks: v.number(),
  staleChunks: v.number(),
});
export type DocLibStatus = v.InferOutput<typeof DocLibStatusSchema>;

export const NoteSummarySchema = v.object({
  name: v.string(),
  category: v.optional(v.string()),
  summary: v.string(),
  updatedAt: v.optional(v.string()),
});
export type NoteSummary = v.InferOutput<typeof NoteSummarySchema>;

export const NoteSchema = v.object({
  name: v.string(),
  category: v.optional(v.string()),
  content: v.string(),
  updatedAt: v.optional(v.string()),
});
export type Note = v.InferOutput<typeof NoteSchema>;
