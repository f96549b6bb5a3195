// Wire records of the knowledge base, the document library and the session notes.

export interface KBCounts {
  objects: number;
  edges: number;
  config: number;
}

export interface KBRun {
  runId: string;
  scope: string;
  systemId?: string;
  client?: string;
  startedAt?: string;
  duration?: string;
  added: number;
  updated: number;
  deleted: number;
  unchanged: number;
  skipped: number;
}

export type KBDocKind = 'configCatalog' | 'dataFlowMap' | 'moduleHandbook' | 'doc';

export interface KBDocSummary {
  kind: KBDocKind | (string & {});
  name: string;
}

export interface KBDoc {
  kind: string;
  name: string;
  content: string;
}

export interface KBSystemSyncResult {
  systemId: string;
  client?: string;
  success: boolean;
  error?: string;
  state?: KBState;
}

export interface KBState {
  /** False while the scope has not been synced. */
  ready: boolean;
  scope?: string;
  systemId?: string;
  /** SAP client. */
  client?: string;
  lastRun?: KBRun;
  counts: KBCounts;
  docs?: KBDocSummary[];
  /** Per-system results when one sync covered several systems (sync answers only). */
  systems?: KBSystemSyncResult[];
}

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

export interface KBProvenance {
  source: string;
  observedAt?: string;
  trace?: string;
  table?: string;
  span?: string;
}

export interface KBEntity {
  id: string;
  type: 'AbapObject' | 'ConfigNode' | (string & {});
  objectType?: string;
  package?: string;
  table?: string;
  /** Key fields of a configuration entry. */
  key?: Record<string, string>;
  value?: string;
  description?: string;
  provenance: KBProvenance;
}

export interface KBPath {
  type?: string;
  /** Entity ids along the path. */
  nodes: string[];
}

export interface KBQueryResponse {
  kind: string;
  entities: KBEntity[];
  paths?: KBPath[];
}

export interface KBAgentSummary {
  /** The package scope of one generated agent. */
  scopeId: string;
  tools?: string[];
  hasSkill: boolean;
}

export interface KBAgents {
  scope: string;
  ready: boolean;
  generatedAt?: string;
  scopeIds?: string[];
  /** Empty: synced, but no agent generated. */
  agents?: KBAgentSummary[];
}

export type DocLibKind = 'pdf' | 'docx' | 'xlsx' | 'csv' | 'text' | 'markdown';
export type DocLibStatusValue = 'ready' | 'extracting' | 'embedding' | 'failed';

export interface DocLibDocument {
  id: string;
  name: string;
  kind: DocLibKind;
  bytes: number;
  /** SHA-256 of the file, hexadecimal. */
  sha256: string;
  chunks: number;
  status: DocLibStatusValue;
  error?: string;
  /** Milliseconds since the epoch. */
  ingestedAt: number;
  /** The start of the text, when asked for. */
  preview?: string;
}

export interface DocLibSearchHit {
  docId: string;
  docName: string;
  title: string;
  /** The matching chunk. */
  body: string;
  /** Vector distance; smaller is closer. */
  distance: number;
  sourceUri: string;
}

export interface DocLibStatus {
  available: boolean;
  backend: string;
  documents: number;
  chunks: number;
  staleChunks: number;
}

export interface NoteSummary {
  name: string;
  category?: string;
  summary: string;
  updatedAt?: string;
}

export interface Note {
  name: string;
  category?: string;
  content: string;
  updatedAt?: string;
}
