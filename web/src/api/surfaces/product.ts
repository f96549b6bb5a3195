// Product operations: feature flags, the settings document, chat history and the chat
// stream, attachments, support, readiness, smart cards, local models and catalogs.

import { chatTreeBody } from '../core/chatTreeBody';
import { offThreadReader } from '../core/offThreadRead';
import {
  engineMessage,
  requestJSON,
  requestTolerant,
  requestVoid,
  send,
  type RequestContext,
  type RequestSpec,
} from '../core/request';
import { chatStream } from '../streams/chat';
import type { ChatEvent, OCRProgress, OllamaRuntimeProgress } from '../streams/events';
import { installOllamaRuntimeStream, modelDownloadStream } from '../streams/progress';
import type {
  AgentsResponse,
  FitGapAnalyzeResult,
  FitGapInput,
  RecommendStatus,
  SkillsResponse,
} from '../types/catalog';
import type {
  Attachment,
  BudgetPauseResolution,
  ChatCompactRequest,
  ChatCompactView,
  ChatRequest,
  ChatTree,
  OCRTextResult,
  SaveChatsOptions,
} from '../types/chat';
import type {
  InstalledModel,
  LLMModelsResult,
  LLMProbeRequest,
  ModelsInstalledResult,
  OllamaRuntimeState,
} from '../types/models';
import type { PKCS11ModuleDetectResult, PKCS11Token, PKCS11TokensResult, ReadinessResponse } from '../types/sap';
import type { FileSettings } from '../types/settings';
import type { FeatureFlagsResponse, ImplementerStatus } from '../types/state';
import {
  normalizeBugReportBundle,
  type BugReportBundle,
  type BugReportRequest,
  type FeedbackRequest,
  type FeedbackResponse,
} from '../types/support';
import { asRecord, listOrEmpty, readRecord, sendOrTransport, stringOrEmpty } from './answerFields';

export interface ProductClient {
  getFeatureFlags(): Promise<FeatureFlagsResponse>;
  getSettings(): Promise<FileSettings>;
  saveSettings(settings: FileSettings): Promise<FileSettings>;
  getImplementerStatus(): Promise<ImplementerStatus[]>;
  probeReadiness(): Promise<ReadinessResponse>;
  listPKCS11Tokens(module: string): Promise<PKCS11TokensResult>;
  detectPKCS11Module(): Promise<PKCS11ModuleDetectResult>;
  getChats(): Promise<ChatTree>;
  /** GET /api/chats answered as it came, unparsed: the engine's copy compared byte for byte. */
  getChatsBody(): Promise<Blob>;
  /**
   * GET /api/chats compared with `known` where receiving it does not hold up the page (a worker):
   * undefined when the engine's copy holds the bytes of `known`, its body otherwise.
   */
  getChatsBodyIfChanged(known?: Blob): Promise<Blob | undefined>;
  saveChats(tree: ChatTree, options?: SaveChatsOptions): Promise<void>;
  listModels(req: LLMProbeRequest): Promise<LLMModelsResult>;
  modelsInstalled(): Promise<ModelsInstalledResult>;
  modelDownload(ref: string, onProgress: (progress: OCRProgress) => void, signal?: AbortSignal): Promise<void>;
  modelDelete(ref: string): Promise<void>;
  ollamaRuntimeState(): Promise<OllamaRuntimeState>;
  installOllamaRuntime(onProgress: (progress: OllamaRuntimeProgress) => void, signal?: AbortSignal): Promise<void>;
  uninstallOllamaRuntime(): Promise<void>;
  setActiveLocalLlm(ref: string): Promise<void>;
  getSkills(): Promise<SkillsResponse>;
  getAgents(): Promise<AgentsResponse>;
  getRecommendStatus(): Promise<RecommendStatus>;
  agentFitGap(input: FitGapInput): Promise<FitGapAnalyzeResult>;
  uploadFile(file: File): Promise<Attachment>;
  ocrAttachmentText(id: string): Promise<OCRTextResult>;
  chat(req: ChatRequest, onEvent: (event: ChatEvent) => void, signal?: AbortSignal): Promise<string>;
  resolveBudgetPause(pauseId: string, resume: boolean): Promise<BudgetPauseResolution>;
  compactChat(req: ChatCompactRequest): Promise<ChatCompactView>;
  createBugReport(req: BugReportRequest, signal?: AbortSignal): Promise<BugReportBundle>;
  submitFeedback(req: FeedbackRequest, signal?: AbortSignal): Promise<FeedbackResponse>;
}

const CHATS_READ: RequestSpec = { path: '/api/chats', label: 'chats', rule: 'status' };

export function createProductClient(ctx: RequestContext): ProductClient {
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

    getImplementerStatus() {
      return requestJSON<ImplementerStatus[]>(ctx, {
        path: '/api/coding-runs/implementer-status',
        label: 'implementer-status',
        rule: 'status',
      });
    },

    probeReadiness() {
      return requestJSON<ReadinessResponse>(ctx, {
        method: 'POST',
        path: '/api/readiness/probe',
        label: 'readiness',
        rule: 'status',
      });
    },

    async listPKCS11Tokens(module) {
      const body = asRecord(
        await requestTolerant<unknown>(
          ctx,
          {
            method: 'POST',
            path: '/api/settings/pkcs11/tokens',
            json: { module },
            label: 'pkcs11 tokens',
            rule: 'message-nonempty',
          },
          {},
        ),
      );
      return { ...body, ok: body.ok === true, tokens: listOrEmpty<PKCS11Token>(body.tokens) };
    },

    async detectPKCS11Module() {
      const res = await sendOrTransport(ctx, {
        method: 'POST',
        path: '/api/settings/pkcs11/module/detect',
        json: {},
        label: 'pkcs11 module detect',
        rule: 'status',
      });
      const body = await readRecord(res);
      return { found: body.found === true, module: stringOrEmpty(body.module), source: stringOrEmpty(body.source) };
    },

    getChats() {
      return requestJSON<ChatTree>(ctx, { path: '/api/chats', label: 'chats', rule: 'status' });
    },

    async getChatsBody() {
      const res = await send(ctx, CHATS_READ);
      return res.blob();
    },

    getChatsBodyIfChanged(known) {
      return readCompared(CHATS_READ, known);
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

    listModels(req) {
      return requestJSON<LLMModelsResult>(ctx, {
        method: 'POST',
        path: '/api/settings/llm-models',
        json: req,
        label: 'llm-models',
        rule: 'status',
      });
    },

    async modelsInstalled() {
      const body = asRecord(
        await requestTolerant<unknown>(
          ctx,
          { path: '/api/models/installed', label: 'models installed', rule: 'status' },
          {},
        ),
      );
      return {
        ...body,
        ok: body.ok === true,
        available: body.available === true,
        models: listOrEmpty<InstalledModel>(body.models),
      };
    },

    modelDownload(ref, onProgress, signal) {
      return modelDownloadStream(ctx, ref, onProgress, signal);
    },

    modelDelete(ref) {
      return requestVoid(ctx, {
        method: 'POST',
        path: '/api/models/delete',
        json: { ref },
        label: 'model delete',
        rule: 'message-nonempty',
      });
    },

    async ollamaRuntimeState() {
      const body = asRecord(
        await requestTolerant<unknown>(
          ctx,
          { path: '/api/ollama-runtime/state', label: 'runtime state', rule: 'status' },
          {},
        ),
      );
      return {
        ...body,
        ok: body.ok === true,
        available: body.available === true,
        installed: body.installed === true,
      };
    },

    installOllamaRuntime(onProgress, signal) {
      return installOllamaRuntimeStream(ctx, onProgress, signal);
    },

    uninstallOllamaRuntime() {
      return requestVoid(ctx, {
        method: 'POST',
        path: '/api/ollama-runtime/uninstall',
        label: 'runtime uninstall',
        rule: 'message-nonempty',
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

    getSkills() {
      return requestJSON<SkillsResponse>(ctx, { path: '/api/skills', label: 'skills', rule: 'status' });
    },

    getAgents() {
      return requestJSON<AgentsResponse>(ctx, { path: '/api/agents', label: 'agents', rule: 'status' });
    },

    getRecommendStatus() {
      return requestJSON<RecommendStatus>(ctx, {
        path: '/api/recommend/status',
        label: 'recommend status',
        rule: 'status',
      });
    },

    async agentFitGap(input) {
      const res = await send(ctx, {
        method: 'POST',
        path: '/api/agent/fit-gap',
        json: input,
        label: 'agent fit-gap',
        rule: 'message-nonempty',
      });
      const body = asRecord(await res.json());
      // The analysis reports its own failure inside a successful answer.
      if (body.ok !== true) throw new Error(engineMessage(body, 'agent fit-gap', res.status, { nonEmpty: true }));
      return body.result as FitGapAnalyzeResult;
    },

    async uploadFile(file) {
      const body = await requestJSON<unknown>(ctx, {
        method: 'POST',
        path: '/api/upload',
        upload: file,
        label: 'upload',
        rule: 'status',
      });
      return asRecord(body).attachment as Attachment;
    },

    ocrAttachmentText(id) {
      return requestJSON<OCRTextResult>(ctx, {
        path: '/api/attachment/text',
        query: { id },
        label: 'attachment text',
        rule: 'status',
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

    compactChat(req) {
      return requestJSON<ChatCompactView>(ctx, {
        method: 'POST',
        path: '/api/chat/compact',
        json: req,
        label: 'compact',
        rule: 'message',
      });
    },

    async createBugReport(req, signal) {
      const body = await requestTolerant<unknown>(
        ctx,
        { method: 'POST', path: '/api/bug-report', json: req, signal, label: 'bug report', rule: 'status' },
        null,
      );
      return normalizeBugReportBundle(body);
    },

    async submitFeedback(req, signal) {
      const body = await requestJSON<FeedbackResponse>(ctx, {
        method: 'POST',
        path: '/api/feedback',
        json: req,
        signal,
        label: 'feedback',
        rule: 'status',
      });
      return { ...body, redactions: listOrEmpty<string>(asRecord(body).redactions) };
    },
  };
}
