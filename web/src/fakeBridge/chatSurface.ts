// The demo engine's chat turn, uploads, OCR and compaction.
import type { ProductClient } from '../api/surfaces/product';
import type { ChatEvent } from '../api/streams/events';
import type { ChatCompactView, CompactMsg } from '../api/types/compaction';
import { contextWindow, DEFAULT_CONTEXT_BUDGET, estimateTokens, type ContextMessage } from '../chat/views';
import {
  defaultScript,
  graphAnswer,
  graphObjective,
  graphScript,
  PAUSE_AFTER_TOOL_CALL_MS,
  PAUSE_MS,
  withAnswerChunks,
} from './chatScript';
import { abortError, copy, throwIfAborted } from './copy';
import type { FakeState } from './state';

type Chat = Pick<ProductClient, 'chat' | 'uploadFile' | 'ocrAttachmentText' | 'compactChat'>;

const UPLOAD_TEXT_LIMIT = 4096;
const OCR_FILE_NAME = /\.(png|jpe?g|webp|gif|bmp|tiff?|pdf)$/i;
const FIRST_UPLOAD_ID = 0x12345678;
export const COMPACTION_MARKER = "[orvia: earlier conversation compacted to fit the model's context window]";

async function readText(file: File): Promise<string> {
  try {
    return typeof file.text === 'function' ? await file.text() : '';
  } catch {
    return '';
  }
}

/** Images and PDFs carry no text of their own: recognition reads them. */
function wantsOCR(file: File): boolean {
  return file.type.startsWith('image/') || file.type === 'application/pdf' || OCR_FILE_NAME.test(file.name);
}

/** Waits, ending early when the signal aborts. */
function pause(ms: number, signal: AbortSignal | undefined): Promise<void> {
  return new Promise((resolve) => {
    if (signal?.aborted) return resolve();
    const done = () => {
      clearTimeout(timer);
      signal?.removeEventListener('abort', done);
      resolve();
    };
    const timer = setTimeout(done, ms);
    signal?.addEventListener('abort', done);
  });
}

/** Stays open until the signal aborts; forever without one. */
function hold(signal: AbortSignal | undefined): Promise<never> {
  return new Promise((_resolve, reject) => {
    if (!signal) return;
    if (signal.aborted) return reject(abortError());
    signal.addEventListener('abort', () => reject(abortError()), { once: true });
  });
}

function contextMessage(m: CompactMsg): ContextMessage {
  return { role: m.role === 'assistant' ? 'assistant' : 'user', content: m.content ?? '' };
}

function estimateOf(messages: readonly CompactMsg[]): number {
  return estimateTokens(messages.map(contextMessage));
}

/** The estimate is a sum over the messages, so each message's share is worked out once. */
function messageCosts(messages: readonly CompactMsg[]): number[] {
  const base = estimateTokens([]);
  return messages.map((m) => estimateTokens([contextMessage(m)]) - base);
}

export function createFakeChat(state: FakeState): Chat {
  const { options, record } = state;
  // Whether OCR runs is decided from the settings the demo started with.
  const ocrEnabled = state.settings.ocr?.enabled === true;
  let uploads = 0;

  async function deliver(events: ChatEvent[], onEvent: (event: ChatEvent) => void, signal?: AbortSignal) {
    for (const event of events) {
      throwIfAborted(signal);
      onEvent(event);
    }
  }

  async function deliverPaced(events: ChatEvent[], onEvent: (event: ChatEvent) => void, signal?: AbortSignal) {
    let previous: ChatEvent | undefined;
    for (const event of events) {
      if (previous) await pause(previous.kind === 'tool_call' ? PAUSE_AFTER_TOOL_CALL_MS : PAUSE_MS, signal);
      throwIfAborted(signal);
      onEvent(event);
      previous = event;
    }
  }

  return {
    async chat(req, onEvent, signal) {
      record.lastChatRequest = copy(req);
      const objective = graphObjective(req);
      if (objective !== null) {
        await deliver(graphScript(objective), onEvent, signal);
        return graphAnswer(objective);
      }
      let events: ChatEvent[];
      if (options.chatEvents) {
        events = copy(options.chatEvents);
        await deliver(events, onEvent, signal);
      } else {
        events = defaultScript(req, {
          briefs: state.briefs,
          chatInvite: options.chatInvite === true,
          now: () => new Date().toISOString(),
        });
        if (options.chatPaced) {
          events = withAnswerChunks(events);
          await deliverPaced(events, onEvent, signal);
        } else {
          await deliver(events, onEvent, signal);
        }
      }
      if (options.chatBlock) await hold(signal);
      const last = events.at(-1);
      return last?.kind === 'done' ? last.text : '';
    },

    async uploadFile(file) {
      const binary = wantsOCR(file);
      const text = binary ? '' : (await readText(file)).slice(0, UPLOAD_TEXT_LIMIT);
      // Distinct per upload, so two pending attachments never replace each other by id.
      const id = `att-fake${((FIRST_UPLOAD_ID + uploads++) >>> 0).toString(16).padStart(8, '0')}`;
      return { id, name: file.name, size: file.size, mime: file.type, text, ocrPending: ocrEnabled && binary };
    },

    async ocrAttachmentText() {
      return { state: 'done', text: '(demo OCR) extracted text from the attached image', source: 'ocr-ollama' };
    },

    async compactChat(req): Promise<ChatCompactView> {
      const modelWindow = req.model ? contextWindow(req.model) : 0;
      const budget =
        req.contextWindow && req.contextWindow > 0
          ? req.contextWindow
          : modelWindow > 0
            ? modelWindow
            : DEFAULT_CONTEXT_BUDGET;
      const input = copy(req.messages);
      const costs = messageCosts(input);
      const beforeTokens = estimateTokens([]) + costs.reduce((sum, cost) => sum + cost, 0);
      const kept = input[0]?.role === 'system' ? 1 : 0;
      // The rest starts at `from`; the oldest two go while the whole is over budget.
      let from = kept;
      let estimate = beforeTokens;
      while (estimate > budget && input.length - from >= 2) {
        estimate -= costs[from] + costs[from + 1];
        from += 2;
      }
      const messages: CompactMsg[] =
        from > kept
          ? [...input.slice(0, kept), { role: 'system', content: COMPACTION_MARKER }, ...input.slice(from)]
          : input;
      return {
        messages,
        beforeTokens,
        afterTokens: estimateOf(messages),
        budget,
        dropped: input.length - messages.length,
      };
    },
  };
}
