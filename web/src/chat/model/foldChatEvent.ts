// Folding one chat-stream event into the pending assistant turn. The turn part is pure over the
// turn; the side effects (announcement, auto-skill hint, calibration, toast) depend only on the
// event and the request, so a caller can apply them outside a state update.
import type { AutoSkillSkip, ChatEvent, ChatRequest, ChatToolInteraction, ChatTurn } from '../../api';
import { foldNodeTick, initGraphTurnState, nextPhase } from '../../graphRun';
import type { ToastInput } from '../../ui';
import { calibrateRatio, compactionNotice } from './contextTokens';

export interface FoldContext {
  request: ChatRequest;
  /** The token estimate of the request's messages; 0 when unknown. */
  sendBasis: number;
  autoSkillEnabled: boolean;
}

export interface FoldEffects {
  announcement?: string;
  /** `null` clears the hint. */
  autoSkillHint?: AutoSkillSkip | null;
  calibrationRatio?: number;
  toast?: ToastInput;
}

export interface FoldResult extends FoldEffects {
  /** The very same object when the event changes nothing. */
  turn: ChatTurn;
}

export const REPLY_READY = 'Reply ready.';
export const REPLY_FAILED = 'Reply failed.';
export const PLAN_PROPOSED = 'Plan proposed — awaiting approval.';

function withTool(
  turn: ChatTurn,
  toolCallId: string,
  change: (tool: ChatToolInteraction) => ChatToolInteraction,
): ChatTurn {
  const tools = turn.tools ?? [];
  const index = tools.findIndex((tool) => tool.toolCallId === toolCallId);
  if (index < 0) return turn;
  const next = tools.slice();
  next[index] = change(tools[index]);
  return { ...turn, tools: next };
}

/** The turn after one event; unknown kinds and events that change nothing give the same turn. */
export function foldTurn(turn: ChatTurn, event: ChatEvent): ChatTurn {
  switch (event.kind) {
    case 'tool_call': {
      const tool: ChatToolInteraction = {
        toolCallId: event.toolCallId,
        toolName: event.toolName,
        args: event.arguments,
      };
      if (event.systemId !== undefined) tool.systemId = event.systemId;
      return { ...turn, tools: [...(turn.tools ?? []), tool] };
    }
    case 'tool_result':
      return withTool(turn, event.toolCallId, (tool) => ({
        ...tool,
        result: event.result,
        isError: event.isError,
        denied: event.denied,
        ...(event.systemId ? { systemId: event.systemId } : {}),
      }));
    case 'tool_attempt':
      return withTool(turn, event.toolCallId, (tool) => ({
        ...tool,
        ...(event.systemId ? { systemId: event.systemId } : {}),
        attempts: [
          ...(tool.attempts ?? []),
          {
            phase: event.phase,
            attempt: event.attempt,
            cleanError: event.cleanError,
            rewritten: event.rewritten,
            ok: event.ok,
            result: event.result,
          },
        ],
      }));
    case 'assistant':
      return event.text ? { ...turn, content: (turn.content ?? '') + event.text } : turn;
    case 'done':
      return { ...turn, content: event.text || turn.content, pending: false };
    case 'budget_pause':
      return {
        ...turn,
        budgetPause: { pauseId: event.pauseId, stepsUsed: event.stepsUsed ?? 0, dim: event.dim, status: 'pending' },
      };
    case 'usage': {
      const sum = turn.usage ?? { promptTokens: 0, completionTokens: 0, totalTokens: 0 };
      return {
        ...turn,
        usage: {
          promptTokens: sum.promptTokens + (event.promptTokens ?? 0),
          completionTokens: sum.completionTokens + (event.completionTokens ?? 0),
          totalTokens: sum.totalTokens + (event.totalTokens ?? 0),
        },
      };
    }
    case 'prompt_estimate':
      return { ...turn, promptEstimate: { tokens: event.tokens, contextWindow: event.contextWindow } };
    case 'plan_proposed': {
      const content = event.text || turn.content;
      return { ...turn, content, pending: false, plan: { text: event.text || content, status: 'pending' } };
    }
    case 'invite_proposed':
      return { ...turn, content: '', pending: false, invite: { proposals: event.proposals ?? [], status: 'pending' } };
    case 'error':
      return { ...turn, pending: false, error: event.err };
    case 'graph_spec':
      return { ...turn, graph: initGraphTurnState(event.runId, event.plan) };
    case 'graph_tick': {
      const graph = turn.graph;
      if (!graph || (!event.nodeId && !event.phase)) return turn;
      return {
        ...turn,
        graph: {
          ...graph,
          nodeStatus: event.nodeId ? foldNodeTick(graph.nodeStatus, event.nodeId, event.nodeKind) : graph.nodeStatus,
          phase: nextPhase(graph.phase, event.phase),
        },
      };
    }
    case 'graph_result':
      return {
        ...turn,
        pending: false,
        content: event.answer || turn.content,
        ...(turn.graph ? { graph: { ...turn.graph, status: event.status, phase: event.phase } } : {}),
      };
    default:
      // meta, compacted and kinds this interface does not know leave the turn alone.
      return turn;
  }
}

/**
 * The turn after a burst of events, in order: the same as folding them one by one, with the text
 * of consecutive `assistant` events joined first, so a burst copies the turn once per run of text
 * and adds one flat piece to the content rather than one per event.
 */
export function foldTurnEvents(turn: ChatTurn, events: readonly ChatEvent[]): ChatTurn {
  let folded = turn;
  let texts: string[] = [];
  const appendTexts = () => {
    const text = texts.join('');
    texts = [];
    if (text !== '') folded = { ...folded, content: (folded.content ?? '') + text };
  };
  for (const event of events) {
    if (event.kind === 'assistant') {
      if (event.text) texts.push(event.text);
      continue;
    }
    if (texts.length > 0) appendTexts();
    folded = foldTurn(folded, event);
  }
  if (texts.length > 0) appendTexts();
  return folded;
}

function budgetAnnouncement(dim: string | undefined, steps: number | undefined): string {
  return dim ? `${dim} budget exhausted — continue?` : `Step budget exhausted (${steps ?? 0}) — continue?`;
}

/** What an event does besides changing the turn; nothing for most events, text above all. */
export function chatEventEffects(event: ChatEvent, context: FoldContext): FoldEffects | undefined {
  switch (event.kind) {
    case 'meta': {
      const { skillIds, agentIds } = context.request;
      const bare = (skillIds?.length ?? 0) === 0 && (agentIds?.length ?? 0) === 0;
      return { autoSkillHint: bare && context.autoSkillEnabled ? (event.autoSkillSkip ?? null) : null };
    }
    case 'done':
      return { announcement: REPLY_READY };
    case 'budget_pause':
      return { announcement: budgetAnnouncement(event.dim, event.stepsUsed) };
    case 'compacted':
      return { toast: compactionNotice(event) };
    case 'prompt_estimate':
      return context.sendBasis > 0 ? { calibrationRatio: calibrateRatio(event.tokens, context.sendBasis) } : undefined;
    case 'plan_proposed':
      return { announcement: PLAN_PROPOSED };
    case 'invite_proposed':
      return { announcement: `Invite — bring in ${event.proposals?.[0]?.title || 'a specialist'}?` };
    case 'error':
      return { announcement: REPLY_FAILED };
    default:
      return undefined;
  }
}

export function foldChatEvent(turn: ChatTurn, event: ChatEvent, context: FoldContext): FoldResult {
  return { turn: foldTurn(turn, event), ...chatEventEffects(event, context) };
}
