// Product operations the first screen calls: feature flags, the settings document, chat history,
// readiness, the local model choice and budget pauses; the rest are in productLater.ts.

import { chatTreeBody } from '../core/chatTreeBody';
import { offThreadReader } from '../core/offThreadRead';
import {
  checkAnswer,
  parseBoundedAnswer,
  readChecked,
  requestJSON,
  requestVoid,
  send,
  type RequestContext,
  type RequestSpec,
} from '../core/request';
import {
  BudgetPauseResolutionSchema,
  ChatTreeSchema,
  type BudgetPauseResolution,
  type ChatTree,
  type ChatTreeAnswer,
  type SaveChatsOptions,
} from '../types/chat';
import { ReadinessResponseSchema, type ReadinessResponse } from '../types/readiness';
import { FileSettingsSchema, type FileSettings } from '../types/settings';
import { FeatureFlagsResponseSchema, type FeatureFlagsResponse } from '../types/state';
import type { ProductLaterClient } from './productLater';
import { sendOrTransport } from './answerFields';

/** What the first screen asks of the product surface. */
interface ProductFirstClient {
  getFeatureFlags(): Promise<FeatureFlagsResponse>;
  /** `signal` ends the request. */
  getSettings(signal?: AbortSignal): Promise<FileSettings>;
  saveSettings(settings: FileSettings, signal?: AbortSignal): Promise<FileSettings>;
  probeReadiness(): Promise<ReadinessResponse>;
  getChats(): Promise<ChatTree>;
  /** GET /api/chats with its body as it came (the engine's copy compared byte for byte) and the tree, checked. */
  getChatsBody(): Promise<ChatTreeAnswer>;
  /**
   * GET /api/chats compared with `known` where receiving it does not hold up the page (a worker):
   * undefined when the engine's copy holds the bytes of `known`, otherwise its body and tree,
   * checked as getChatsBody's are. `signal` ends it.
   */
  getChatsBodyIfChanged(known?: Blob, signal?: AbortSignal): Promise<ChatTreeAnswer | undefined>;
  saveChats(tree: ChatTree, options?: SaveChatsOptions): Promise<void>;
  setActiveLocalLlm(ref: string): Promise<void>;
  resolveBudgetPause(pauseId: string, resume: boolean): Promise<BudgetPauseResolution>;
}

/** The product surface: the first screen's part here, the rest in productLater.ts. */
export interface ProductClient extends ProductFirstClient, ProductLaterClient {}

const CHATS_READ: RequestSpec = { path: '/api/chats', label: 'chats', rule: 'status' };

/** The tree a chat tree body holds, checked; a body that is not one fails as "chats: invalid answer". */
async function chatTreeAnswer(body: Blob): Promise<ChatTreeAnswer> {
  return { body, tree: checkAnswer(ChatTreeSchema, parseBoundedAnswer(await body.text(), CHATS_READ), CHATS_READ) };
}

export function createProductClient(ctx: RequestContext): ProductFirstClient {
  const readCompared = offThreadReader(ctx);
  return {
    getFeatureFlags() {
      const spec: RequestSpec = { path: '/api/feature-flags', label: 'feature flags', rule: 'status' };
      return requestJSON(ctx, spec, FeatureFlagsResponseSchema);
    },

    getSettings(signal) {
      const spec: RequestSpec = { path: '/api/settings', label: 'settings', rule: 'status', signal };
      return requestJSON(ctx, spec, FileSettingsSchema);
    },

    async saveSettings(settings, signal) {
      // The first step of the SAP connect flow: an unreachable engine must be told apart.
      const spec: RequestSpec = {
        method: 'PUT',
        path: '/api/settings',
        json: settings,
        label: 'save settings',
        rule: 'status',
        signal,
      };
      return readChecked(await sendOrTransport(ctx, spec), spec, FileSettingsSchema);
    },

    probeReadiness() {
      const spec: RequestSpec = { method: 'POST', path: '/api/readiness/probe', label: 'readiness', rule: 'status' };
      return requestJSON(ctx, spec, ReadinessResponseSchema);
    },

    getChats() {
      return requestJSON(ctx, CHATS_READ, ChatTreeSchema);
    },

    async getChatsBody() {
      return chatTreeAnswer(await (await send(ctx, CHATS_READ)).blob());
    },

    async getChatsBodyIfChanged(known, signal) {
      const body = await readCompared(signal ? { ...CHATS_READ, signal } : CHATS_READ, known);
      return body === undefined ? undefined : chatTreeAnswer(body);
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

    resolveBudgetPause(pauseId, resume) {
      const spec: RequestSpec = {
        method: 'POST',
        path: '/api/budget-pauses',
        json: { pauseId, resume },
        label: 'resolve budget pause',
        rule: 'status',
      };
      return requestJSON(ctx, spec, BudgetPauseResolutionSchema);
    },
  };
}
