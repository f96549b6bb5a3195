// The coarse token estimate shared with the engine's own compaction, the model windows, and the
// numbers of the composer's context gauge.
import type { Attachment, ChatCompactedEvent, ChatTurn, ChatTurnUsage } from '../../api';
import type { ToastInput } from '../../ui';
import { historyMessage, type ContextMessage } from './history';

export type { ContextMessage };

export const TOKENS_PER_CHAR_BYTE = 0.25;
export const PER_MESSAGE_OVERHEAD = 4;
export const REPLY_PRIMING_TOKENS = 3;
export const DEFAULT_CONTEXT_BUDGET = 100_000;
export const MIN_CALIBRATION_RATIO = 0.25;
export const MAX_CALIBRATION_RATIO = 4;

/** The length of `text` in UTF-8, counted without encoding it (a lone surrogate counts as U+FFFD). */
export function utf8Length(text: string): number {
  let bytes = text.length;
  for (let i = 0; i < text.length; i++) {
    const code = text.charCodeAt(i);
    if (code < 0x80) continue;
    if (code < 0x800) bytes += 1;
    else if (code >= 0xd800 && code < 0xdc00 && (text.charCodeAt(i + 1) & 0xfc00) === 0xdc00) {
      bytes += 2; // a pair: two code units, four bytes
      i++;
    } else bytes += 2;
  }
  return bytes;
}

function messageTokens(content: string): number {
  return PER_MESSAGE_OVERHEAD + Math.ceil(utf8Length(content) * TOKENS_PER_CHAR_BYTE);
}

/** Tokens of a request: priming, then per message its overhead and a quarter token per UTF-8 byte. */
export function estimateTokens(messages: readonly ContextMessage[]): number {
  let total = REPLY_PRIMING_TOKENS;
  for (const message of messages) total += messageTokens(message.content ?? '');
  return total;
}

// A turn's share of the estimate, kept while its text stays the same: a chat's gauge is read at
// every streamed chunk and keystroke, and only the streaming turn changes. The streaming turn is
// counted afresh and never kept: an entry per chunk would hold every version of its long text
// until the next full collection, and the collector would mark the heap over and over.
const turnTokens = new WeakMap<ChatTurn, { content: string; error?: string; tokens: number }>();

function historyTokens(turn: ChatTurn): number {
  const known = turnTokens.get(turn);
  if (known && known.content === turn.content && known.error === turn.error) return known.tokens;
  const message = historyMessage(turn);
  const tokens = message ? messageTokens(message.content) : 0;
  if (!turn.pending) turnTokens.set(turn, { content: turn.content, error: turn.error, tokens });
  return tokens;
}

// First matching prefix wins, so the longer prefixes of a family come first.
const WINDOWS: readonly (readonly [readonly string[], number])[] = [
  [['gpt-4o'], 128_000],
  [['gpt-4.1', 'gpt-4.5'], 1_000_000],
  [['gpt-4-turbo'], 128_000],
  [['gpt-4'], 8_192],
  [['gpt-5'], 200_000],
  [['gpt-3.5'], 16_385],
  [['o1', 'o3', 'o4'], 200_000],
  [['claude-'], 200_000],
  [['gemini-1.5', 'gemini-2'], 1_000_000],
  [['mistral-large'], 128_000],
  [['mistral', 'codestral', 'mixtral'], 32_000],
  [['llama-3'], 128_000],
  [['qwen'], 128_000],
  [['glm-4'], 128_000],
  [['deepseek'], 64_000],
];

export function contextWindow(modelId: string | undefined): number {
  const id = (modelId ?? '').trim().toLowerCase();
  if (id === '') return DEFAULT_CONTEXT_BUDGET;
  for (const [prefixes, window] of WINDOWS) {
    if (prefixes.some((prefix) => id.startsWith(prefix))) return window;
  }
  return DEFAULT_CONTEXT_BUDGET;
}

/** The gauge's label: "42%"; unusable or negative ratios read "0%". */
export function formatContextLabel(ratio: number): string {
  if (!Number.isFinite(ratio) || ratio < 0) return '0%';
  return `${Math.round(ratio * 100)}%`;
}

/** The engine's count over the page's estimate, kept within 0.25 and 4; 1 without usable numbers. */
export function calibrateRatio(real: number, estimate: number): number {
  if (!Number.isFinite(real) || !Number.isFinite(estimate) || real <= 0 || estimate <= 0) return 1;
  return Math.min(MAX_CALIBRATION_RATIO, Math.max(MIN_CALIBRATION_RATIO, real / estimate));
}

export function calibratedEstimate(raw: number, ratio: number): number {
  if (!Number.isFinite(raw) || raw <= 0 || !Number.isFinite(ratio)) return 0;
  return Math.max(0, Math.round(raw * ratio));
}

function shortCount(count: number): string {
  return count >= 1000 ? `${Math.round(count / 1000)}k` : String(count);
}

/** The toast for the engine's own compaction of a reply. */
export function compactionNotice(event: ChatCompactedEvent): ToastInput {
  const { beforeTokens, afterTokens } = event;
  const shrink =
    typeof beforeTokens === 'number' && typeof afterTokens === 'number'
      ? ` (${shortCount(beforeTokens)} → ${shortCount(afterTokens)} tokens)`
      : '';
  if (event.phase === 'reactive') {
    return {
      variant: 'warn',
      text: `Context limit exceeded — recovered the turn by summarizing older messages${shrink}.`,
      durationMs: 7000,
    };
  }
  return { variant: 'info', text: `Summarized older messages to stay within the context window${shrink}.` };
}

export interface ContextGaugeInput {
  /** The model override in effect, else the active provider's model, else empty. */
  modelId: string;
  turns: readonly ChatTurn[];
  draft: string;
  attachments: readonly Pick<Attachment, 'text'>[];
  calibrationRatio: number;
}

export interface ContextGauge {
  modelId: string;
  effectiveWindow: number;
  calibrated: boolean;
  usage?: ChatTurnUsage;
  tokenCount: number;
}

function summedUsage(turns: readonly ChatTurn[]): ChatTurnUsage | undefined {
  let usage: ChatTurnUsage | undefined;
  for (const turn of turns) {
    if (!turn.usage) continue;
    usage ??= { promptTokens: 0, completionTokens: 0, totalTokens: 0 };
    usage.promptTokens += turn.usage.promptTokens ?? 0;
    usage.completionTokens += turn.usage.completionTokens ?? 0;
    usage.totalTokens += turn.usage.totalTokens ?? 0;
  }
  return usage;
}

/** The gauge's numbers: the history and the draft against the window the engine last reported. */
export function contextGauge(input: ContextGaugeInput): ContextGauge {
  const lastCount = input.turns.findLast((turn) => turn.promptEstimate)?.promptEstimate;
  const effectiveWindow =
    lastCount && lastCount.contextWindow > 0 ? lastCount.contextWindow : contextWindow(input.modelId);
  let tokenCount = 0;
  if (effectiveWindow > 0) {
    const texts = [input.draft, ...input.attachments.flatMap((a) => (a.text ? [a.text] : []))];
    let estimate = estimateTokens([{ role: 'user', content: texts.join('\n') }]);
    for (const turn of input.turns) estimate += historyTokens(turn);
    tokenCount = calibratedEstimate(estimate, input.calibrationRatio);
  }
  return {
    modelId: input.modelId,
    effectiveWindow,
    calibrated: lastCount !== undefined,
    usage: summedUsage(input.turns),
    tokenCount,
  };
}
