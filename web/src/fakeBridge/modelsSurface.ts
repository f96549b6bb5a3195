// Provider model listing, the local model runtime, its models and the fit-gap
// analysis of the demo engine.
import type { ProductClient } from '../api/surfaces/product';
import { nextTick, throwIfAborted } from './copy';
import type { FakeState } from './state';

type Models = Pick<
  ProductClient,
  | 'listModels'
  | 'modelsInstalled'
  | 'modelDownload'
  | 'modelDelete'
  | 'ollamaRuntimeState'
  | 'installOllamaRuntime'
  | 'uninstallOllamaRuntime'
  | 'setActiveLocalLlm'
  | 'agentFitGap'
>;

/** The runtime release the engine downloads on request. */
const OLLAMA_RUNTIME_VERSION = 'v0.31.1';

const OPENAI_MODELS = ['gpt-4o-mini', 'gpt-4o', 'gpt-4.1-mini', 'o4-mini'];
const LOCAL_MODELS = ['mistral:7b', 'mistral-nemo:12b', 'codestral:22b'];
const OTHER_MODELS = ['demo-model-a', 'demo-model-b'];

function onOpenAIDomain(address: string): boolean {
  return /^(?:[a-z][a-z0-9+.-]*:\/\/)?(?:[^/@]*@)?(?:[a-z0-9-]+\.)*openai\.com(?:[:/?#]|$)/.test(address);
}

/** Each frame is abort-checked first and followed by one turn of the event loop. */
async function playFrames<T>(frames: T[], onProgress: (frame: T) => void, signal?: AbortSignal): Promise<void> {
  for (const frame of frames) {
    throwIfAborted(signal, 'aborted');
    onProgress(frame);
    await nextTick();
  }
}

function firstRequirementLine(raw: string): string {
  return (
    raw
      .split('\n')
      .map((line) => line.trim())
      .find((line) => line !== '') ?? 'requirement'
  );
}

export function createFakeModels(state: FakeState): Models {
  const { options, record } = state;
  return {
    async listModels(req) {
      if (!req.baseUrl) return { ok: false, error: 'base URL is required' };
      const address = req.baseUrl.toLowerCase();
      if (onOpenAIDomain(address)) return { ok: true, models: [...OPENAI_MODELS] };
      if (address.includes('localhost') || address.includes('127.0.0.1'))
        return { ok: true, models: [...LOCAL_MODELS] };
      return { ok: true, models: [...OTHER_MODELS] };
    },

    async modelsInstalled() {
      return {
        ok: true,
        available: options.modelsAvailable ?? true,
        models: [...state.installedModels].map((name) => ({ name })),
      };
    },

    async modelDownload(ref, onProgress, signal) {
      if (options.modelDownloadError !== undefined) throw new Error(options.modelDownloadError);
      await playFrames(
        [
          { status: 'downloading', completed: 25, total: 100, percent: 25 },
          { status: 'downloading', completed: 75, total: 100, percent: 75 },
          { status: 'success', completed: 100, total: 100, percent: 100 },
        ],
        onProgress,
        signal,
      );
      state.installedModels.add(ref);
    },

    async modelDelete(ref) {
      if (options.modelDeleteError !== undefined) throw new Error(options.modelDeleteError);
      state.installedModels.delete(ref);
    },

    async ollamaRuntimeState() {
      const installed = state.runtimeInstalled ?? options.runtimeInstalled ?? false;
      return installed
        ? { ok: true, available: true, installed, version: OLLAMA_RUNTIME_VERSION }
        : { ok: true, available: true, installed };
    },

    async installOllamaRuntime(onProgress, signal) {
      if (options.runtimeInstallError !== undefined) throw new Error(options.runtimeInstallError);
      await playFrames(
        [
          { stage: 'download', completed: 50, total: 100, percent: 50 },
          { stage: 'verify' },
          { stage: 'extract' },
          { stage: 'done', message: OLLAMA_RUNTIME_VERSION },
        ],
        onProgress,
        signal,
      );
      state.runtimeInstalled = true;
    },

    async uninstallOllamaRuntime() {
      state.runtimeInstalled = false;
    },

    async setActiveLocalLlm(ref) {
      if (options.setActiveLocalLlmError !== undefined) throw new Error(options.setActiveLocalLlmError);
      record.activeLocalLlmRef = ref;
      // The engine keeps the choice in its settings document.
      state.settings = { ...state.settings, localLlm: { ...state.settings.localLlm, activeModelRef: ref } };
    },

    async agentFitGap(input) {
      return {
        report: {
          runId: 'RUN-EXAMPLE',
          scope: input.scope || 'default',
          requirements: [
            { id: 'REQ-001', text: firstRequirementLine(input.requirementsRaw), confidence: { level: 'medium' } },
          ],
          fitGapMatrix: [
            {
              id: 'FG-001',
              requirementId: 'REQ-001',
              classification: 'Unclear',
              rationale: 'insufficient evidence for a confident classification',
              validationQuestions: ['provide both source-behavior and target-capability evidence before classifying'],
              confidence: { level: 'weak' },
              governanceFlags: {},
              impact: {},
              testScope: {},
            },
          ],
          sourceSystemSnapshot: { systemId: 'devsys' },
          targetSystemSnapshot: { systemId: 'targetsys' },
        },
        explanation: 'Fit-gap analysis complete; supply source/target evidence to classify confidently.',
        caveats: ['demo result — no backend connected'],
        evidenceSources: ['fitgap'],
      };
    },
  };
}
