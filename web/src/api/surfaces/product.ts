// Product operations: feature flags, the settings document, chat history and the chat
// stream, attachments, support, readiness, smart cards, local models and catalogs.

import { chatTreeBody } from '../core/chatTreeBody';
import { offThreadReader } from '../core/offThreadRead';
import { requestJSON, requestVoid, send, type RequestContext, type RequestSpec } from '../core/request';
import { chatStream } from '../streams/chat';
import type { ChatEvent } from '../streams/events';
import type { BudgetPauseResolution, ChatRequest, ChatTree, SaveChatsOptions } from '../types/chat';
import type { ReadinessResponse } from '../types/sap';
import type { FileSettings } from '../types/settings';
import type { FeatureFlagsResponse } from '../types/state';
import type { ProductLaterClient } from './productLater';
import { sendOrTransport } from './answerFields';

/** What the first screen asks of the product surface. */
interface ProductFirstClient {
  getFeatureFlags(): Promise<FeatureFlagsResponse>;
  getSettings(): Promise<FileSettings>;
  saveSettings(settings: FileSettings): Promise<FileSettings>;
  probeReadiness(): Promise<ReadinessResponse>;
  getChats(): Promise<ChatTree>;
  /** GET /api/chats answered as it came, unparsed: the engine's copy compared byte for byte. */
  getChatsBody(): Promise<Blob>;
  /**
   * GET /api/chats compared with `known` where receiving it does not hold up the page (a worker):
   * undefined when the engine's copy holds the bytes of `known`, its body otherwise. `signal` ends it.
   */
  getChatsBodyIfChanged(known?: Blob, signal?: AbortSignal): Promise<Blob | undefined>;
  saveChats(tree: ChatTree, options?: SaveChatsOptions): Promise<void>;
  setActiveLocalLlm(ref: string): Promise<void>;
  chat(req: ChatRequest, onEvent: (event: ChatEvent) => void, signal?: AbortSignal): Promise<string>;
  resolveBudgetPause(pauseId: string, resume: boolean): Promise<BudgetPauseResolution>;
}

/** The product surface: the first screen's part here, the rest in productLater.ts. */
export interface ProductClient extends ProductFirstClient, ProductLaterClient {}

const CHATS_READ: RequestSpec = { path: '/api/chats', label: 'chats', rule: 'status' };

export function createProductClient(ctx: RequestContext): ProductFirstClient {
  const readCompared = offThreadReader(ctx);
  return {
    getFeatureFlags() {
      return requestJSON<FeatureFlagsResponse>(ctx, {
        path: '/api/feature-flags',
        label: 'feature flags',
        rule: 'status',
      });
    },

    getSettings() {
      return requestJSON<FileSettings>(ctx, { path: '/api/settings', label: 'settings', rule: 'status' });
    },

    async saveSettings(settings) {
      // The first step of the SAP connect flow: an unreachable engine must be told apart.
      const res = await sendOrTransport(ctx, {
        method: 'PUT',
        path: '/api/settings',
        json: settings,
        label: 'save settings',
        rule: 'status',
      });
      return (await res.json()) as FileSettings;
    },

    probeReadiness() {
      return requestJSON<ReadinessResponse>(ctx, {
        method: 'POST',
        path: '/api/readiness/probe',
        label: 'readiness',
        rule: 'status',
      });
    },

    getChats() {
      return requestJSON<ChatTree>(ctx, { path: '/api/chats', label: 'chats', rule: 'status' });
    },

    async getChatsBody() {
      const res = await send(ctx, CHATS_READ);
      return res.blob();
    },

    getChatsBodyIfChanged(known, signal) {
      return readCompared(signal ? { ...CHATS_READ, signal } : CHATS_READ, known);
    },

    saveChats(tree, options = {}) {
      return requestVoid(ctx, {
        method: 'PUT',
        path: '/api/chats',
        jsonBody: chatTreeBody(tree),
        label: 'save chats',
        rule: 'status',
        keepalive: options.keepalive,
        signal: options.signal,
      });
    },

    setActiveLocalLlm(ref) {
      return requestVoid(ctx, {
        method: 'PUT',
        path: '/api/local-llm',
        json: { activeModelRef: ref },
        label: 'set local llm',
        rule: 'message-nonempty',
      });
    },

    chat(req, onEvent, signal) {
      return chatStream(ctx, req, onEvent, signal);
    },

    resolveBudgetPause(pauseId, resume) {
      return requestJSON<BudgetPauseResolution>(ctx, {
        method: 'POST',
        path: '/api/budget-pauses',
        json: { pauseId, resume },
        label: 'resolve budget pause',
        rule: 'status',
      });
    },
  };
}
