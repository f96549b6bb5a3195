// The product operations only views loaded on first use call: local models and their runtime,
// the SAP sign-in tokens, the catalogs, attachments, compaction and support. They come with the
// later surfaces' chunk (laterSurfaces.ts).

import { engineMessage, requestJSON, requestTolerant, requestVoid, send, type RequestContext } from '../core/request';
import type { OCRProgress, OllamaRuntimeProgress } from '../streams/events';
import { installOllamaRuntimeStream, modelDownloadStream } from '../streams/progress';
import type {
  AgentsResponse,
  FitGapAnalyzeResult,
  FitGapInput,
  RecommendStatus,
  SkillsResponse,
} from '../types/catalog';
import type { Attachment, ChatCompactRequest, ChatCompactView, OCRTextResult } from '../types/chat';
import type {
  InstalledModel,
  LLMModelsResult,
  LLMProbeRequest,
  ModelsInstalledResult,
  OllamaRuntimeState,
} from '../types/models';
import type { PKCS11ModuleDetectResult, PKCS11Token, PKCS11TokensResult } from '../types/sap';
import type { ImplementerStatus } from '../types/state';
import {
  normalizeBugReportBundle,
  type BugReportBundle,
  type BugReportRequest,
  type FeedbackRequest,
  type FeedbackResponse,
} from '../types/support';
import { asRecord, listOrEmpty, readRecord, sendOrTransport, stringOrEmpty } from './answerFields';

export interface ProductLaterClient {
  getImplementerStatus(): Promise<ImplementerStatus[]>;
  listPKCS11Tokens(module: string): Promise<PKCS11TokensResult>;
  detectPKCS11Module(): Promise<PKCS11ModuleDetectResult>;
  listModels(req: LLMProbeRequest): Promise<LLMModelsResult>;
  modelsInstalled(): Promise<ModelsInstalledResult>;
  modelDownload(ref: string, onProgress: (progress: OCRProgress) => void, signal?: AbortSignal): Promise<void>;
  modelDelete(ref: string): Promise<void>;
  ollamaRuntimeState(): Promise<OllamaRuntimeState>;
  installOllamaRuntime(onProgress: (progress: OllamaRuntimeProgress) => void, signal?: AbortSignal): Promise<void>;
  uninstallOllamaRuntime(): Promise<void>;
  getSkills(): Promise<SkillsResponse>;
  getAgents(): Promise<AgentsResponse>;
  getRecommendStatus(): Promise<RecommendStatus>;
  agentFitGap(input: FitGapInput): Promise<FitGapAnalyzeResult>;
  uploadFile(file: File): Promise<Attachment>;
  ocrAttachmentText(id: string): Promise<OCRTextResult>;
  compactChat(req: ChatCompactRequest): Promise<ChatCompactView>;
  createBugReport(req: BugReportRequest, signal?: AbortSignal): Promise<BugReportBundle>;
  submitFeedback(req: FeedbackRequest, signal?: AbortSignal): Promise<FeedbackResponse>;
}

export function createProductLaterClient(ctx: RequestContext): ProductLaterClient {
  return {
    getImplementerStatus() {
      return requestJSON<ImplementerStatus[]>(ctx, {
        path: '/api/coding-runs/implementer-status',
        label: 'implementer-status',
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
