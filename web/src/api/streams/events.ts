// Wire forms of the pushed data: chat-stream events, live-socket frames, the
// progress frames of the two install streams and the run-stream snapshot.

import type { EngineStateView, ToolEvent } from '../types/state';

export interface AutoSkillSkip {
  source: string;
}

export interface InviteProposal {
  kind: 'skill' | 'agent';
  id: string;
  title: string;
  icon: string;
  reason?: string;
  confidence?: number;
}

/** A skill the engine attached by itself because the request attached nothing. */
export type AutoActivatedSkill = Omit<InviteProposal, 'kind'>;

export type GraphPhase = 'created' | 'plan' | 'execute' | 'verify' | 'reduce' | 'synthesize' | 'done';

export interface GraphWorkerSpec {
  id: string;
  role: string;
  objective: string;
  dependsOn?: string[];
  systemPrompt?: string;
  tools?: string[];
}

export interface GraphPlan {
  objective: string;
  workers: GraphWorkerSpec[];
}

export interface GraphVerdict {
  accepted: string[];
  rejected: string[];
  reason?: string;
}

export interface GraphProvenance {
  sourceType: string;
  reference: string;
  observedAt: string;
  cached?: boolean;
  contentHash?: string;
}

export interface GraphNodeResult {
  workerId: string;
  summary: string;
  detail?: Record<string, unknown>;
  provenance?: GraphProvenance[];
}

export interface GraphReduced {
  items: GraphNodeResult[];
  deduped: number;
  rejected: number;
}

export interface ChatMetaEvent {
  kind: 'meta';
  personaId: string;
  scope: string;
  model: string;
  skillIds?: string[];
  agentIds?: string[];
  systemIds?: string[];
  autoSkillSkip?: AutoSkillSkip;
  autoActivatedSkill?: AutoActivatedSkill;
  graph?: boolean;
  /** Interim; the real run id comes with "graph_spec". */
  runId?: string;
}

export interface ChatAssistantEvent {
  kind: 'assistant';
  text: string;
  step: number;
}

export interface ChatToolCallEvent {
  kind: 'tool_call';
  toolCallId: string;
  toolName: string;
  arguments: Record<string, unknown>;
  step: number;
  systemId?: string;
}

export interface ChatToolResultEvent {
  kind: 'tool_result';
  toolCallId: string;
  toolName: string;
  result: string;
  isError: boolean;
  denied: boolean;
  step: number;
  systemId?: string;
}

export type ToolAttemptPhase = 'clean_error' | 'rewritten' | 'retried' | 'schema_fetched' | 'field_corrected';

export interface ChatToolAttemptEvent {
  kind: 'tool_attempt';
  toolCallId: string;
  toolName: string;
  phase: ToolAttemptPhase;
  attempt: number;
  step: number;
  cleanError?: string;
  rewritten?: Record<string, unknown>;
  ok?: boolean;
  result?: string;
  systemId?: string;
}

export interface ChatDoneEvent {
  kind: 'done';
  text: string;
  steps: number;
}

export interface ChatBudgetPauseEvent {
  kind: 'budget_pause';
  pauseId: string;
  stepsUsed?: number;
  dim?: string;
  budget?: number;
}

export interface ChatPlanProposedEvent {
  kind: 'plan_proposed';
  text: string;
  step: number;
}

export interface ChatInviteProposedEvent {
  kind: 'invite_proposed';
  proposals: InviteProposal[];
  step?: number;
}

export interface ChatCompactedEvent {
  kind: 'compacted';
  phase: 'proactive' | 'reactive';
  budget?: number;
  beforeTokens?: number;
  afterTokens?: number;
  recovered?: boolean;
  step?: number;
}

export interface ChatUsageEvent {
  kind: 'usage';
  promptTokens: number;
  completionTokens: number;
  totalTokens: number;
  step?: number;
}

export interface ChatPromptEstimateEvent {
  kind: 'prompt_estimate';
  tokens: number;
  contextWindow: number;
  model: string;
}

export interface ChatErrorEvent {
  kind: 'error';
  err: string;
  step?: number;
}

export interface ChatGraphSpecEvent {
  kind: 'graph_spec';
  runId: string;
  plan: GraphPlan;
}

export interface ChatGraphTickEvent {
  kind: 'graph_tick';
  runId: string;
  nodeId?: string;
  nodeKind?: 'node.started' | 'node.succeeded' | 'node.failed' | 'node.skipped';
  phase?: GraphPhase;
}

export interface ChatGraphResultEvent {
  kind: 'graph_result';
  runId: string;
  status: 'completed' | 'blocked' | 'failed' | 'cancelled';
  phase: GraphPhase;
  answer?: string;
  verdict?: GraphVerdict;
  reduced?: GraphReduced;
}

/**
 * One event of the chat stream. The reader also passes on frames of other names;
 * the conversation's folding decides what to do with them.
 */
export type ChatEvent =
  | ChatMetaEvent
  | ChatAssistantEvent
  | ChatToolCallEvent
  | ChatToolResultEvent
  | ChatToolAttemptEvent
  | ChatDoneEvent
  | ChatBudgetPauseEvent
  | ChatPlanProposedEvent
  | ChatInviteProposedEvent
  | ChatCompactedEvent
  | ChatUsageEvent
  | ChatPromptEstimateEvent
  | ChatErrorEvent
  | ChatGraphSpecEvent
  | ChatGraphTickEvent
  | ChatGraphResultEvent;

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
export interface OCRProgress {
  status?: string;
  completed?: number;
  total?: number;
  percent?: number;
}

/** Local model runtime install progress (every field optional). */
export interface OllamaRuntimeProgress {
  stage?: string;
  completed?: number;
  total?: number;
  percent?: number;
  message?: string;
}

export interface FlowDeliveryEvent {
  flowId: string;
  runId: string;
  title: string;
  body?: string;
  status: string;
  at?: string;
}

export interface FlowBudgetPauseEvent {
  pauseId: string;
  runId: string;
  flowId?: string;
  flowName?: string;
  dim: string;
}

export interface ConnectProgressEvent {
  runId: string;
  /** Stable step id, e.g. "well-known.probe". */
  phase: string;
  status: 'start' | 'done' | 'fail' | 'info';
  message: string;
  /** Technical detail; never a credential. */
  detail?: string;
  atMs: number;
}

export type StreamEventKind =
  'state' | 'event' | 'flow-delivered' | 'flow-budget-pause' | 'connect-progress' | 'shutdown';

/** One text frame of the live socket. */
export interface StreamEvent {
  kind: StreamEventKind;
  state?: EngineStateView;
  event?: ToolEvent;
  flowDelivery?: FlowDeliveryEvent;
  budgetPause?: FlowBudgetPauseEvent;
  connectProgress?: ConnectProgressEvent;
  shutdown?: boolean;
}

/** The "snapshot" frame of a run stream. */
export interface RunStreamSnapshot {
  lastSeq: number;
  phase: string;
}
