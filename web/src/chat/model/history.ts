// The text history a chat request carries: what was said, without tools, plans or attachments.
import type { ChatTurn } from '../../api';

export interface ContextMessage {
  role: 'user' | 'assistant' | 'system';
  content: string;
}

/** User turns with text, and assistant turns with text that did not fail, in order. */
export function historyFrom(turns: readonly ChatTurn[]): ContextMessage[] {
  const messages: ContextMessage[] = [];
  for (const turn of turns) {
    if (!turn.content) continue;
    if (turn.role === 'user') messages.push({ role: 'user', content: turn.content });
    else if (turn.role === 'assistant' && !turn.error) messages.push({ role: 'assistant', content: turn.content });
  }
  return messages;
}
