// The text history a chat request carries: what was said, without tools, plans or attachments.
import type { ChatTurn } from '../../api';

export interface ContextMessage {
  role: 'user' | 'assistant' | 'system';
  content: string;
}

/** A turn as the history carries it: user turns with text, assistant turns with text that did not fail. */
export function historyMessage(turn: ChatTurn): ContextMessage | undefined {
  if (!turn.content) return undefined;
  if (turn.role === 'user') return { role: 'user', content: turn.content };
  if (turn.role === 'assistant' && !turn.error) return { role: 'assistant', content: turn.content };
  return undefined;
}

/** The history of `turns`, in order. */
export function historyFrom(turns: readonly ChatTurn[]): ContextMessage[] {
  return turns.flatMap((turn) => historyMessage(turn) ?? []);
}
