// Wire records of the Mind (semantic memory graph) and of the learned user profile.

export interface MindNode {
  id: string;
  kind?: string;
  name?: string;
  system?: string;
  /** Drives the node size in the graph view. */
  heat: number;
}

export interface MindLink {
  /** Node id. */
  source: string;
  /** Node id. */
  target: string;
  kind?: string;
  /** Drives the link thickness in the graph view. */
  weight: number;
}

export interface MindGraph {
  focus?: string;
  nodes: MindNode[];
  links: MindLink[];
}

export interface MindGraphRequest {
  /** Non-empty: the neighbourhood of this node; empty: the overview ranked by heat. */
  focus?: string;
  /** Neighbourhood radius. */
  hops?: number;
  /** Weakest link kept. */
  minWeight?: number;
  limit?: number;
}

export interface MindSession {
  id: string;
  title: string;
  /** Milliseconds since the epoch. */
  startedAt: number;
  /** Milliseconds since the epoch. */
  updatedAt: number;
  eventCount: number;
  pinned: boolean;
}

export interface MindEvent {
  id: number;
  sessionId: string;
  /** Order within the session. */
  seq: number;
  type: string;
  payload?: Record<string, unknown>;
  /** Milliseconds since the epoch. */
  ts: number;
}

export interface MindSessionDetail {
  id: string;
  title: string;
  summary: string;
  events: MindEvent[];
}

export interface MindSaveTurn {
  role: 'user' | 'assistant';
  content: string;
}

export interface MindSummaryResult {
  /** True only when the engine's answer said so. */
  ok: boolean;
  /** A message for the user when `ok` is false. */
  error?: string;
}

export interface MindHealth {
  /** The engine's Mind store is present. */
  brainWired: boolean;
  /** Failed captures since the engine started. */
  captureFailures: number;
  lastCaptureError?: string;
}

export type UserMindFieldSource = 'inferred' | 'user_asserted' | 'user_corrected';

export interface UserMindProfileField {
  value: string;
  confidence: number;
  source: UserMindFieldSource;
  updatedAt?: string;
}

export interface UserMindChange {
  summary: string;
  at: string;
}

export interface UserMindProfileResponse {
  uid: string;
  updatedAt?: string;
  role: UserMindProfileField;
  domain: UserMindProfileField[];
  preferences: UserMindProfileField[];
  habits: UserMindProfileField[];
  currentFocus: UserMindProfileField;
  /** Keys of fields below the display threshold, which the user can confirm. */
  uncertain: string[];
  changelog: UserMindChange[];
  /** Capture is paused. */
  paused: boolean;
}

export interface UserMindFieldRequest {
  /** "role", "current_focus", or "domain:", "preference:", "habit:" and a short form of the value. */
  field: string;
  value: string;
  confidence?: number;
  source?: 'user_asserted' | 'user_corrected';
}
