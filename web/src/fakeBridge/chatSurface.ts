// The demo engine's chat turn, uploads, OCR and compaction.
import type { ProductClient } from '../api/surfaces/product';
import type { ChatEvent } from '../api/streams/events';
import type { ChatRequest } from '../api/types/chat';
import { DEFAULT_CONTEXT_BUDGET } from '../chat';
import { copy, throwIfAborted } from './copy';
import type { FakeState } from './state';

type Chat = Pick<ProductClient, 'chat' | 'uploadFile' | 'ocrAttachmentText' | 'compactChat'>;

const UPLOAD_TEXT_LIMIT = 4096;
const OCR_FILE_NAME = /\.(png|jpe?g|webp|gif|bmp|tiff?|pdf)$/i;

function defaultScript(req: ChatRequest): ChatEvent[] {
  return [
    {
      kind: 'meta',
      personaId: 'read-write',
      scope: 'code',
      model: 'stub',
      skillIds: req.skillIds ?? [],
      agentIds: req.agentIds ?? [],
    },
    { kind: 'tool_call', toolCallId: 'c1', toolName: 'GetTable', arguments: { table_name: 'T001' }, step: 1 },
    {
      kind: 'tool_result',
      toolCallId: 'c1',
      toolName: 'GetTable',
      result: 'BUKRS=1000,1100',
      isError: false,
      denied: false,
      step: 1,
    },
    { kind: 'usage', promptTokens: 320, completionTokens: 18, totalTokens: 338, step: 1 },
    { kind: 'done', text: 'T001 has 2 company codes.', steps: 2 },
  ];
}

async function readText(file: File): Promise<string> {
  try {
    return typeof file.text === 'function' ? await file.text() : '';
  } catch {
    return '';
  }
}

function wantsOCR(file: File): boolean {
  return file.type.startsWith('image/') || file.type === 'application/pdf' || OCR_FILE_NAME.test(file.name);
}

export function createFakeChat(state: FakeState): Chat {
  const { options, record } = state;
  // Whether OCR runs is decided from the settings the demo started with.
  const ocrEnabled = options.settings?.ocr?.enabled === true;

  return {
    async chat(req, onEvent, signal) {
      record.lastChatRequest = copy(req);
      const events = copy(options.chatEvents ?? defaultScript(req));
      for (const event of events) {
        throwIfAborted(signal);
        onEvent(event);
      }
      const last = events.at(-1);
      return last?.kind === 'done' ? last.text : '';
    },

    async uploadFile(file) {
      const text = (await readText(file)).slice(0, UPLOAD_TEXT_LIMIT);
      return {
        id: 'att-fake12345678',
        name: file.name,
        size: file.size,
        mime: file.type,
        text,
        ocrPending: ocrEnabled && text === '' && wantsOCR(file),
      };
    },

    async ocrAttachmentText() {
      return { state: 'done', text: '(demo OCR) extracted text from the attached image', source: 'ocr-ollama' };
    },

    async compactChat(req) {
      const budget = req.contextWindow && req.contextWindow > 0 ? req.contextWindow : DEFAULT_CONTEXT_BUDGET;
      return { messages: copy(req.messages), beforeTokens: 0, afterTokens: 0, budget, dropped: 0 };
    },
  };
}
