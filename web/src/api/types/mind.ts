// Wire records of the Mind (semantic memory graph) and of the learned user profile.

import * as v from '../core/schema';

export const MindNodeSchema = v.object({
  id: v.string(),
  kind: v.optional(v.string()),
  name: v.optional(v.string()),
  system: v.optional(v.string()),
  /** Drives the node size in the graph view. */
  heat: v.number(),
});
export type MindNode = v.InferOutput<typeof MindNodeSchema>;

export const MindLinkSchema = v.object({
  /** Node id. */
  source: v.string(),
  /** Node id. */
  target: v.string(),
  kind: v.optional(v.string()),
  /** Drives the link thickness in the graph view. */
  weight: v.number(),
});
export type MindLink = v.InferOutput<typeof MindLinkSchema>;

export const MindGraphSchema = v.object({
  focus: v.optional(v.string()),
  /** Empty when the answer lacks it. */
  nodes: v.optional(v.array(MindNodeSchema), () => []),
  /** Empty when the answer lacks it. */
  links: v.optional(v.array(MindLinkSchema), () => []),
});
export type MindGraph = v.InferOutput<typeof MindGraphSchema>;

export interface MindGraphRequest {
  /** Non-empty: the neighbourhood of this node; empty: the overview ranked by heat. */
  focus?: string;
  /** Neighbourhood radius. */
  hops?: number;
  /** Weakest link kept. */
  minWeight?: number;
  limit?: number;
}

export const MindSessionSchema = v.object({
  id: v.string(),
  title: v.string(),
  /** Milliseconds since the epoch. */
  startedAt: v.number(),
  /** Milliseconds since the epoch. */
  updatedAt: v.number(),
  eventCount: v.number(),
  pinned: v.boolean(),
});
export type MindSession = v.InferOutput<typeof MindSessionSchema>;

export const MindEventSchema = v.object({
  id: v.number(),
  sessionId: v.string(),
  /** Order within the session. */
  seq: v.number(),
  type: v.string(),
  payload: v.optional(v.record(v.string(), v.unknown())),
  /** Milliseconds since the epoch. */
  ts: v.number(),
});
export type MindEvent = v.InferOutput<typeof MindEventSchema>;

export const MindSessionDetailSchema = v.object({
  id: v.string(),
  title: v.string(),
  summary: v.string(),
  /** Empty when the answer lacks it. */
  events: v.optional(v.array(MindEventSchema), () => []),
});
export type MindSessionDetail = v.InferOutput<typeof MindSessionDetailSchema>;

export interface MindSaveTurn {
  role: 'user' | 'assistant';
  content: string;
}

export const MindSummaryResultSchema = v.object({
  /** True only when the engine's answer said so. */
  ok: v.optional(v.boolean(), false),
  /** A message for the user when `ok` is false. */
  error: v.optional(v.string()),
});
export type MindSummaryResult = v.InferOutput<typeof MindSummaryResultSchema>;

export const MindHealthSchema = v.object({
  /** The engine's Mind store is present. */
  brainWired: v.boolean(),
  /** Failed captures since the engine started. */
  captureFailures: v.number(),
  lastCaptureError: v.optional(v.string()),
});
export type MindHealth = v.InferOutput<typeof MindHealthSchema>;

export const UserMindProfileFieldSchema = v.object({
  value: v.string(),
  confidence: v.number(),
  source: v.picklist(['inferred', 'user_asserted', 'user_corrected']),
  updatedAt: v.optional(v.string()),
});
export type UserMindProfileField = v.InferOutput<typeof UserMindProfileFieldSchema>;

export const UserMindChangeSchema = v.object({
  summary: v.string(),
  at: v.string(),
});

export const UserMindProfileResponseSchema = v.object({
  uid: v.string(),
  updatedAt: v.optional(v.string()),
  role: UserMindProfileFieldSchema,
  domain: v.array(UserMindProfileFieldSchema),
  preferences: v.array(UserMindProfileFieldSchema),
  habits: v.array(UserMindProfileFieldSchema),
  currentFocus: UserMindProfileFieldSchema,
  /** Keys of fields below the display threshold, which the user can confirm. */
  uncertain: v.array(v.string()),
  changelog: v.array(UserMindChangeSchema),
  /** Capture is paused. */
  paused: v.boolean(),
});
export type UserMindProfileResponse = v.InferOutput<typeof UserMindProfileResponseSchema>;

export interface UserMindFieldRequest {
  /** "role", "current_focus", or "domain:", "preference:", "habit:" and a short form of the value. */
  field: string;
  value: string;
  confidence?: number;
  source?: 'user_asserted' | 'user_corrected';
}
