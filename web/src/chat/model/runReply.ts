// One reply: the request goes to the chat's stream owner and every event folds into the
// assistant turn, found by chat id and turn id, so it lands even after the user moved on.
import { isAbortError, type ChatEvent, type ChatRequest } from '../../api';
import type { TurnsUpdate } from './chatTurns';
import { estimateTokens, type ContextMessage } from './contextTokens';
import { chatEventEffects, foldTurn, type FoldEffects } from './foldChatEvent';
import { endUnfinishedTurn, updateTurn } from './sendPipeline';
import { errorMessage } from './errorMessage';

export const STOPPED = 'Stopped.';

export interface ReplyEnv {
  chatId: string;
  streamChat(chatId: string, request: ChatRequest, onEvent: (event: ChatEvent) => void): Promise<string>;
  setTurns(update: TurnsUpdate): void;
  autoSkillEnabled: boolean;
  /** Announcement, auto-skill hint, calibration and toast of an event; an empty announcement clears it. */
  onEffects(effects: FoldEffects): void;
}

/** The estimate of what a request sends, every role but "assistant" counted as the user's. */
export function sendBasisOf(request: ChatRequest): number {
  return estimateTokens(
    request.messages.map((m): ContextMessage => ({
      role: m.role === 'assistant' ? 'assistant' : 'user',
      content: m.content ?? '',
    })),
  );
}

export async function runReply(env: ReplyEnv, turnId: string, request: ChatRequest): Promise<void> {
  const context = { request, sendBasis: sendBasisOf(request), autoSkillEnabled: env.autoSkillEnabled };
  const patch = (change: Parameters<typeof updateTurn>[2]) =>
    env.setTurns((turns) => updateTurn(turns, turnId, change));
  // Cleared so that the same text is announced again for this reply.
  env.onEffects({ announcement: '' });
  try {
    await env.streamChat(env.chatId, request, (event) => {
      patch((turn) => foldTurn(turn, event));
      env.onEffects(chatEventEffects(event, context));
    });
    patch(endUnfinishedTurn);
  } catch (err) {
    if (isAbortError(err)) {
      patch((turn) => ({ ...turn, pending: false, stopped: true }));
      env.onEffects({ announcement: STOPPED });
    } else {
      patch((turn) => ({ ...turn, pending: false, error: errorMessage(err) }));
    }
  }
}
