// The pure pieces of a send: the new turns, the request every reply carries, the reason Send is
// blocked, regenerate's cut and the end of a reply that stopped without a terminal event.
import type { Attachment, ChatAttachment, ChatMessage, ChatRequest, ChatTurn } from '../../api';
import { rid } from './ids';

export const SEND_BLOCKED = {
  provider: 'Configure your LLM provider in Settings to chat',
  attachmentText: 'Waiting for attachment text extraction…',
  plan: 'Approve or cancel the proposed plan to continue',
  empty: 'Type a message',
} as const;

export const UNFINISHED_REPLY = 'The reply ended before it was complete.';

export function userTurn(content: string, attachments: readonly Pick<Attachment, 'name'>[] = []): ChatTurn {
  const turn: ChatTurn = { id: rid(), role: 'user', content };
  // A record of what was attached; the turn is drawn as its text alone.
  if (attachments.length > 0) {
    turn.tools = [{ toolCallId: 'attach', toolName: 'attached', args: { files: attachments.map((a) => a.name) } }];
  }
  return turn;
}

export function assistantTurn(): ChatTurn {
  return { id: rid(), role: 'assistant', content: '', pending: true, tools: [] };
}

export function approvedPlanText(text: string): string {
  return `Approved plan:\n\n${text}\n\nProceed with these steps.`;
}

export function hasPendingPlan(turns: readonly ChatTurn[]): boolean {
  return turns.some((turn) => turn.plan?.status === 'pending');
}

export interface SendState {
  providerConfigured: boolean;
  draft: string;
  attachments: readonly Pick<Attachment, 'ocrPending'>[];
  turns: readonly ChatTurn[];
}

/** Why Send is blocked, first match wins; empty when it is allowed. */
export function sendDisabledReason(state: SendState): string {
  if (!state.providerConfigured) return SEND_BLOCKED.provider;
  if (state.attachments.some((a) => a.ocrPending)) return SEND_BLOCKED.attachmentText;
  if (hasPendingPlan(state.turns)) return SEND_BLOCKED.plan;
  if (state.draft.trim() === '' && state.attachments.length === 0) return SEND_BLOCKED.empty;
  return '';
}

/** What the chat and the conversation view hold when a request is built. */
export interface RequestBasis {
  chatId: string;
  skillIds: readonly string[];
  agentIds: readonly string[];
  connectorIds: readonly string[];
  /** The chat's systems that the system picker offers, in the chat's order. */
  offeredSystemIds: readonly string[];
  /** The per-chat model override when it is one of the active provider's models. */
  model?: string;
  buildMode: boolean;
  projectId?: string;
  webSearch: boolean;
}

export interface RequestPart {
  messages: ChatMessage[];
  attachments?: readonly Attachment[];
  planMode: boolean;
  /** A follow-up action's explicit list, in place of the chat's. */
  skillIds?: readonly string[];
  agentIds?: readonly string[];
  skipAutoAttach?: boolean;
}

export function buildChatRequest(basis: RequestBasis, part: RequestPart): ChatRequest {
  const request: ChatRequest = { messages: part.messages };
  const skillIds = part.skillIds ?? basis.skillIds;
  const agentIds = part.agentIds ?? basis.agentIds;
  if (skillIds.length > 0) request.skillIds = [...skillIds];
  if (agentIds.length > 0) request.agentIds = [...agentIds];
  if (part.skipAutoAttach) request.skipAutoAttach = true;
  if (basis.model) request.model = basis.model;
  request.attachments = (part.attachments ?? []).map((a): ChatAttachment => ({ id: a.id, name: a.name, text: a.text }));
  if (basis.offeredSystemIds.length > 0) request.systemIds = [...basis.offeredSystemIds];
  request.connectorIds = [...basis.connectorIds];
  request.chatId = basis.chatId;
  request.buildMode = basis.buildMode && !!basis.projectId;
  if (basis.projectId) request.projectId = basis.projectId;
  request.planMode = part.planMode;
  request.webSearch = basis.webSearch;
  return request;
}

/** The turns regenerate keeps: up to the last user turn before the last assistant turn. */
export function regenerateCut(turns: readonly ChatTurn[]): ChatTurn[] | null {
  const lastAssistant = turns.findLastIndex((turn) => turn.role === 'assistant');
  if (lastAssistant < 0) return null;
  const lastUser = turns.slice(0, lastAssistant).findLastIndex((turn) => turn.role === 'user');
  return lastUser < 0 ? null : turns.slice(0, lastUser + 1);
}

/** The list with one turn changed; the same list when the turn is gone or unchanged. */
export function updateTurn(turns: ChatTurn[], turnId: string, change: (turn: ChatTurn) => ChatTurn): ChatTurn[] {
  // The streaming turn is nearly always the last one.
  const index = turns.findLastIndex((turn) => turn.id === turnId);
  if (index < 0) return turns;
  const next = change(turns[index]);
  if (next === turns[index]) return turns;
  const copy = turns.slice();
  copy[index] = next;
  return copy;
}

/** A stream that ended without a terminal event leaves no pending turn behind. */
export function endUnfinishedTurn(turn: ChatTurn): ChatTurn {
  if (!turn.pending) return turn;
  const ended: ChatTurn = { ...turn, pending: false, error: UNFINISHED_REPLY };
  if (turn.budgetPause?.status === 'pending') ended.budgetPause = { ...turn.budgetPause, status: 'stopped' };
  return ended;
}

/** The sign-in state as far as a send looks at it. */
export interface SignInView {
  status: string;
  capabilities?: { firebase?: { enabled?: boolean } } | null;
}

/**
 * Sign-in gates a send only when it is really active: the engine reports hosted sign-in
 * enabled and the sign-in service has started. Otherwise a signed-out user chats as usual.
 */
export function signInBlocksSend(auth: SignInView, signInActive: boolean): boolean {
  return auth.status === 'signed-out' && auth.capabilities?.firebase?.enabled === true && signInActive;
}
