// One reply: the request goes to the chat's stream owner and every event folds into the
// assistant turn, found by chat id and turn id, so it lands even after the user moved on.
import { isAbortError, type ChatEvent, type ChatRequest, messageOf } from '../../api';
import type { TurnsUpdate } from './chatTurns';
import { estimateTokens, type ContextMessage } from './contextTokens';
import { chatEventEffects, foldTurnEvents, type FoldEffects } from './foldChatEvent';
import { endUnfinishedTurn, updateTurn } from './sendPipeline';

export const STOPPED = 'Stopped.';

export interface ReplyEnv {
  chatId: string;
  streamChat(chatId: string, request: ChatRequest, onEvent: (event: ChatEvent) => void): Promise<string>;
  setTurns(update: TurnsUpdate): void;
  autoSkillEnabled: boolean;
  /** Announcement, auto-skill hint, calibration and toast of an event; an empty announcement clears it. */
  onEffects(effects: FoldEffects): void;
  /** Runs `publish` once before the next frame is drawn; `beforeNextFrame` when not given. */
  nextFrame?(publish: () => void): void;
}

/** A page that is not shown draws no frames; its turn is still written this often. */
export const HIDDEN_PAGE_PUBLISH_MS = 250;

/** Runs `run` once, before the next frame or, in a page that draws none, after a short while. */
export function beforeNextFrame(run: () => void): void {
  const once = () => {
    cancelAnimationFrame(frame);
    clearTimeout(timer);
    run();
  };
  const frame = requestAnimationFrame(once);
  const timer = setTimeout(once, HIDDEN_PAGE_PUBLISH_MS);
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

/**
 * Runs one reply. Events fold into the turn in bursts: the turn is written once per frame with
 * every event that arrived since, and once more when the stream ends, so the last events (done,
 * error, a stop) are never lost. The effects of an event apply when it arrives.
 */
export async function runReply(env: ReplyEnv, turnId: string, request: ChatRequest): Promise<void> {
  const context = { request, sendBasis: sendBasisOf(request), autoSkillEnabled: env.autoSkillEnabled };
  const patch = (change: Parameters<typeof updateTurn>[2]) =>
    env.setTurns((turns) => updateTurn(turns, turnId, change));
  const nextFrame = env.nextFrame ?? beforeNextFrame;
  let arrived: ChatEvent[] = [];
  const publish = () => {
    if (arrived.length === 0) return;
    const events = arrived;
    arrived = [];
    patch((turn) => foldTurnEvents(turn, events));
  };
  // Cleared so that the same text is announced again for this reply.
  env.onEffects({ announcement: '' });
  try {
    await env.streamChat(env.chatId, request, (event) => {
      if (arrived.push(event) === 1) nextFrame(publish);
      const effects = chatEventEffects(event, context);
      if (effects) env.onEffects(effects);
    });
    publish();
    patch(endUnfinishedTurn);
  } catch (err) {
    publish();
    if (isAbortError(err)) {
      patch((turn) => ({ ...turn, pending: false, stopped: true }));
      env.onEffects({ announcement: STOPPED });
    } else {
      patch((turn) => ({ ...turn, pending: false, error: messageOf(err) }));
    }
  }
}
