// The gauge's "compact now": asks the engine to shrink the chat's history and rebuilds the
// turns from its answer.
import { type ChatCompactRequest, type ChatTurn, type Client, messageOf } from '../../api';
import type { ToastInput } from '../../ui';
import type { TurnsUpdate } from './chatTurns';
import { historyFrom } from './history';

export const NOTHING_TO_COMPACT = 'Conversation is already within the context window — nothing to compact.';
const COMPACTED_TOAST_MS = 6000;

/** A flag set synchronously while a send or follow-up action is under way. */
export interface SendingGuard {
  current: boolean;
}

export interface CompactNowInput {
  client: Pick<Client, 'compactChat'>;
  turns: readonly ChatTurn[];
  setTurns: (update: TurnsUpdate) => void;
  modelId: string;
  effectiveWindow: number;
  busy: boolean;
  guard: SendingGuard;
  toast?: { push(toast: ToastInput): unknown } | null;
}

/**
 * Does nothing while a reply streams or a send is under way: the new list would replace the
 * pending turn. Holds the sending guard until the answer or the failure is applied.
 */
export async function onCompactNow(input: CompactNowInput): Promise<void> {
  const { client, guard, toast } = input;
  if (input.busy || guard.current) return;
  const messages = historyFrom(input.turns);
  if (messages.length === 0) return;
  const request: ChatCompactRequest = { messages };
  if (input.modelId) request.model = input.modelId;
  if (input.effectiveWindow > 0) request.contextWindow = input.effectiveWindow;
  guard.current = true;
  try {
    const answer = await client.compactChat(request);
    if (answer.dropped <= 0) {
      toast?.push({ variant: 'info', text: NOTHING_TO_COMPACT });
      return;
    }
    const epochMs = Date.now();
    const turns: ChatTurn[] = answer.messages
      .filter((m) => m.role === 'user' || m.role === 'assistant')
      .map((m, i) => ({
        id: `compact-r${i}-${epochMs}`,
        role: m.role as 'user' | 'assistant',
        content: m.content,
        pending: false,
      }));
    input.setTurns(turns);
    const before = answer.beforeTokens.toLocaleString();
    const after = answer.afterTokens.toLocaleString();
    toast?.push({
      variant: 'info',
      text: `Compacted older messages to stay within the context window (${before} → ${after} tokens).`,
      durationMs: COMPACTED_TOAST_MS,
    });
  } catch (err) {
    toast?.push({ variant: 'warn', text: `Compact failed: ${messageOf(err)}` });
  } finally {
    guard.current = false;
  }
}
