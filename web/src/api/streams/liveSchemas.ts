// What the page follows from its start, one schema per kind: the live socket's frames and the
// engine's log records. The other pushed data's schemas (eventSchemas.ts) come with the code that
// reads it.
import * as v from '../core/schema';
import { optional } from './eventFields';

export const engineStateViewSchema = v.object({
  state: v.picklist(['ready', 'unavailable', 'restarting', 'stopped', 'cold']),
  personaId: v.string(),
  workspaceId: v.string(),
  /** Why the engine is unavailable; empty when ready. */
  startupError: optional(v.string()),
  /** Path of the SAP tool server executable the engine starts. */
  sidecarBinary: optional(v.string()),
});

export const toolEventSchema = v.object({ RequestID: v.string(), Kind: v.string(), Data: v.unknown() });

export const flowDeliveryEventSchema = v.object({
  flowId: v.string(),
  runId: v.string(),
  title: v.string(),
  body: optional(v.string()),
  status: v.string(),
  at: optional(v.string()),
});

export const flowBudgetPauseEventSchema = v.object({
  pauseId: v.string(),
  runId: v.string(),
  flowId: optional(v.string()),
  flowName: optional(v.string()),
  dim: v.string(),
});

export const connectProgressEventSchema = v.object({
  runId: v.string(),
  /** Stable step id, e.g. "well-known.probe". */
  phase: v.string(),
  status: v.picklist(['start', 'done', 'fail', 'info']),
  message: v.string(),
  /** Technical detail; never a credential. */
  detail: optional(v.string()),
  atMs: v.number(),
});

/** The live socket's frames by kind, each with the one field its kind carries. */
export const streamEventSchemas = {
  state: v.object({ kind: v.literal('state'), state: engineStateViewSchema }),
  event: v.object({ kind: v.literal('event'), event: toolEventSchema }),
  'flow-delivered': v.object({ kind: v.literal('flow-delivered'), flowDelivery: flowDeliveryEventSchema }),
  'flow-budget-pause': v.object({ kind: v.literal('flow-budget-pause'), budgetPause: flowBudgetPauseEventSchema }),
  'connect-progress': v.object({ kind: v.literal('connect-progress'), connectProgress: connectProgressEventSchema }),
  shutdown: v.object({ kind: v.literal('shutdown'), shutdown: optional(v.boolean()) }),
};

export const logEntrySchema = v.object({
  /** Key against duplicates; records made by this interface begin with "fe-". */
  id: v.string(),
  /** Milliseconds since the epoch. */
  ts: v.number(),
  level: v.picklist(['debug', 'info', 'warn', 'error']),
  /** "backend" is the engine, "frontend" this interface, "sidecar" the error output of the engine's child processes. */
  src: v.picklist(['backend', 'frontend', 'sidecar']),
  msg: v.string(),
  /** Length (2 or more) of a run of identical records folded into one. */
  count: optional(v.number()),
});
