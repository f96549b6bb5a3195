// Wire forms of the pushed data: chat-stream events, live-socket frames, the
// progress frames of the two install streams and the run-stream snapshot, each inferred from its
// schema (eventSchemas.ts and the modules it names).

import type * as v from '../core/schema';
import type {
  autoSkillSkipSchema,
  chatEventSchemas,
  ocrProgressSchema,
  ollamaRuntimeProgressSchema,
} from './eventSchemas';
import type {
  connectProgressEventSchema,
  flowBudgetPauseEventSchema,
  flowDeliveryEventSchema,
  streamEventSchemas,
} from './liveSchemas';
import type { runStreamSnapshotSchema } from './runEventSchemas';
import type { graphPhaseSchema, graphPlanSchema, inviteProposalSchema } from './turnSchemas';

type Out<S extends v.GenericSchema> = v.InferOutput<S>;
type Chat<K extends keyof typeof chatEventSchemas> = Out<(typeof chatEventSchemas)[K]>;

export type AutoSkillSkip = Out<typeof autoSkillSkipSchema>;
export type InviteProposal = Out<typeof inviteProposalSchema>;
export type GraphPhase = Out<typeof graphPhaseSchema>;
export type GraphPlan = Out<typeof graphPlanSchema>;

export type ChatDoneEvent = Chat<'done'>;
export type ChatCompactedEvent = Chat<'compacted'>;
export type ChatGraphTickEvent = Chat<'graph_tick'>;

/**
 * One event of the chat stream, checked against its kind's schema. The reader also passes on
 * frames of other names; the conversation's folding leaves them alone.
 */
export type ChatEvent = { [K in keyof typeof chatEventSchemas]: Chat<K> }[keyof typeof chatEventSchemas];

export type ChatEventKind = ChatEvent['kind'];

/** Every kind of chat event, each as written in the code that looks for it. */
export const CHAT_EVENT_KINDS: readonly ChatEventKind[] = [
  'meta',
  'assistant',
  'tool_call',
  'tool_result',
  'tool_attempt',
  'done',
  'budget_pause',
  'plan_proposed',
  'invite_proposed',
  'compacted',
  'usage',
  'prompt_estimate',
  'error',
  'graph_spec',
  'graph_tick',
  'graph_result',
];

/** Events after which a turn is no longer streaming. */
export const CHAT_TERMINAL_KINDS: ReadonlySet<string> = new Set<ChatEventKind>([
  'done',
  'error',
  'plan_proposed',
  'invite_proposed',
  'graph_result',
]);

/** Model download progress (every field optional). */
export type OCRProgress = Out<typeof ocrProgressSchema>;
/** Local model runtime install progress (every field optional). */
export type OllamaRuntimeProgress = Out<typeof ollamaRuntimeProgressSchema>;

export type FlowDeliveryEvent = Out<typeof flowDeliveryEventSchema>;
export type FlowBudgetPauseEvent = Out<typeof flowBudgetPauseEventSchema>;
export type ConnectProgressEvent = Out<typeof connectProgressEventSchema>;

export type StreamEventKind = keyof typeof streamEventSchemas;

/** One text frame of the live socket: its kind and the one field that kind carries. */
export type StreamEvent = { [K in StreamEventKind]: Out<(typeof streamEventSchemas)[K]> }[StreamEventKind];

/** The "snapshot" frame of a run stream. */
export type RunStreamSnapshot = Out<typeof runStreamSnapshotSchema>;
