// The product operations only views loaded on first use call: local models and their runtime,
// the SAP sign-in tokens, the catalogs, attachments, compaction and support. They come with the
// later surfaces' chunk (laterSurfaces.ts).

import * as v from '../core/schema';
import {
  checkAnswer,
  engineMessage,
  readChecked,
  readTolerant,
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
import {
  AgentsResponseSchema,
  FitGapAnalyzeResultSchema,
  RecommendStatusSchema,
  SkillsResponseSchema,
  type AgentsResponse,
  type FitGapAnalyzeResult,
  type FitGapInput,
  type RecommendStatus,
  type SkillsResponse,
} from '../types/catalog';
import { ImplementerStatusSchema, type ImplementerStatus } from '../types/codingRun';
import { ChatCompactViewSchema, type ChatCompactRequest, type ChatCompactView } from '../types/compaction';
import { AttachmentSchema, OCRTextResultSchema, type Attachment, type OCRTextResult } from '../types/attachments';
import type { ChatRequest } from '../types/chat';
import {
  LLMModelsResultSchema,
  ModelsInstalledResultSchema,
  OllamaRuntimeStateSchema,
  type LLMModelsResult,
  type LLMProbeRequest,
  type ModelsInstalledResult,
  type OllamaRuntimeState,
} from '../types/models';
import {
  PKCS11ModuleDetectResultSchema,
  PKCS11TokensResultSchema,
  type PKCS11ModuleDetectResult,
  type PKCS11TokensResult,
} from '../types/sap';
import {
  FeedbackResponseSchema,
  normalizeBugReportBundle,
  type BugReportBundle,
  type BugReportRequest,
  type FeedbackRequest,
  type FeedbackResponse,
} from '../types/support';
import { sendOrTransport } from './answerFields';

/** The upload's answer: the attachment under `attachment`. */
const UploadAnswerSchema = v.object({ attachment: AttachmentSchema });
/** The fit-gap answer: `ok` and, when true, the analysis under `result` (checked once `ok` is known). */
const FitGapAnswerSchema = v.looseObject({ ok: v.optional(v.unknown()), result: v.optional(v.unknown()) });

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
  /** Streams the reply to `req`, each event to `onEvent`; resolves with the text of its last "done". */
  chat(req: ChatRequest, onEvent: (event: ChatEvent) => void, signal?: AbortSignal): Promise<string>;
  compactChat(req: ChatCompactRequest): Promise<ChatCompactView>;
  createBugReport(req: BugReportRequest, signal?: AbortSignal): Promise<BugReportBundle>;
  submitFeedback(req: FeedbackRequest, signal?: AbortSignal): Promise<FeedbackResponse>;
}

export function createProductLaterClient(ctx: RequestContext): ProductLaterClient {
  return {
    getImplementerStatus() {
      const spec: RequestSpec = {
        path: '/api/coding-runs/implementer-status',
        label: 'implementer-status',
        rule: 'status',
      };
      return requestJSON(ctx, spec, v.array(ImplementerStatusSchema));
    },

    listPKCS11Tokens(module) {
      return requestTolerant(
        ctx,
        {
          method: 'POST',
          path: '/api/settings/pkcs11/tokens',
          json: { module },
          label: 'pkcs11 tokens',
          rule: 'message-nonempty',
        },
        PKCS11TokensResultSchema,
      );
    },

    async detectPKCS11Module() {
      const spec: RequestSpec = {
        method: 'POST',
        path: '/api/settings/pkcs11/module/detect',
        json: {},
        label: 'pkcs11 module detect',
        rule: 'status',
      };
      return readTolerant(await sendOrTransport(ctx, spec), spec, PKCS11ModuleDetectResultSchema);
    },

    listModels(req) {
      const spec: RequestSpec = {
        method: 'POST',
        path: '/api/settings/llm-models',
        json: req,
        label: 'llm-models',
        rule: 'status',
      };
      return requestJSON(ctx, spec, LLMModelsResultSchema);
    },

    modelsInstalled() {
      const spec: RequestSpec = { path: '/api/models/installed', label: 'models installed', rule: 'status' };
      return requestTolerant(ctx, spec, ModelsInstalledResultSchema);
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

    ollamaRuntimeState() {
      const spec: RequestSpec = { path: '/api/ollama-runtime/state', label: 'runtime state', rule: 'status' };
      return requestTolerant(ctx, spec, OllamaRuntimeStateSchema);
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
      return requestJSON(ctx, { path: '/api/skills', label: 'skills', rule: 'status' }, SkillsResponseSchema);
    },

    getAgents() {
      return requestJSON(ctx, { path: '/api/agents', label: 'agents', rule: 'status' }, AgentsResponseSchema);
    },

    getRecommendStatus() {
      const spec: RequestSpec = { path: '/api/recommend/status', label: 'recommend status', rule: 'status' };
      return requestJSON(ctx, spec, RecommendStatusSchema);
    },

    async agentFitGap(input) {
      const spec: RequestSpec = {
        method: 'POST',
        path: '/api/agent/fit-gap',
        json: input,
        label: 'agent fit-gap',
        rule: 'message-nonempty',
      };
      const res = await send(ctx, spec);
      const body = await readChecked(res, spec, FitGapAnswerSchema);
      // The analysis reports its own failure inside a successful answer.
      if (body.ok !== true) throw new Error(engineMessage(body, spec.label, res.status, { nonEmpty: true }));
      return checkAnswer(FitGapAnalyzeResultSchema, body.result, spec, res.status);
    },

    async uploadFile(file) {
      const spec: RequestSpec = { method: 'POST', path: '/api/upload', upload: file, label: 'upload', rule: 'status' };
      return (await requestJSON(ctx, spec, UploadAnswerSchema)).attachment;
    },

    ocrAttachmentText(id) {
      const spec: RequestSpec = {
        path: '/api/attachment/text',
        query: { id },
        label: 'attachment text',
        rule: 'status',
      };
      return requestJSON(ctx, spec, OCRTextResultSchema);
    },

    chat(req, onEvent, signal) {
      return chatStream(ctx, req, onEvent, signal);
    },

    compactChat(req) {
      const spec: RequestSpec = {
        method: 'POST',
        path: '/api/chat/compact',
        json: req,
        label: 'compact',
        rule: 'message',
      };
      return requestJSON(ctx, spec, ChatCompactViewSchema);
    },

    async createBugReport(req, signal) {
      // The bundle has a check of its own, step by step with its own messages.
      const body = await requestTolerant(
        ctx,
        { method: 'POST', path: '/api/bug-report', json: req, signal, label: 'bug report', rule: 'status' },
        v.unknown(),
      );
      return normalizeBugReportBundle(body);
    },

    submitFeedback(req, signal) {
      const spec: RequestSpec = {
        method: 'POST',
        path: '/api/feedback',
        json: req,
        signal,
        label: 'feedback',
        rule: 'status',
      };
      return requestJSON(ctx, spec, FeedbackResponseSchema);
    },
  };
}
