// "Save to My Mind": the chat's user and assistant text, summarised by the engine into a memory.
import { type ChatTurn, type MindSaveTurn, type MindSummaryResult, messageOf } from '../../api';

export const SAVED_TO_MIND = 'Saved to Mind — recall it later by asking the assistant.';

export interface SaveStatus {
  kind: 'ok' | 'error';
  text: string;
}

/** Blank turns are left out; a chat of only blank turns sends an empty list. */
export function mindTurns(turns: readonly ChatTurn[]): MindSaveTurn[] {
  return turns
    .filter((turn) => (turn.role === 'user' || turn.role === 'assistant') && turn.content.trim() !== '')
    .map((turn) => ({ role: turn.role, content: turn.content }));
}

export function saveStatusOf(answer: MindSummaryResult): SaveStatus {
  if (answer.ok) return { kind: 'ok', text: SAVED_TO_MIND };
  return { kind: 'error', text: answer.error || 'Could not summarize this chat.' };
}

export function saveFailureStatus(err: unknown): SaveStatus {
  return { kind: 'error', text: messageOf(err, 'Mind unavailable.') };
}
