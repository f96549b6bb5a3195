// The two install streams of ProductClient:
//   modelDownload(ref, onProgress, signal)      = modelDownloadStream(ctx, ref, onProgress, signal)
//   installOllamaRuntime(onProgress, signal)    = installOllamaRuntimeStream(ctx, onProgress, signal)

import { engineMessage, readErrorBody, sendRaw, type RequestContext, type RequestSpec } from '../core/request';
import type { OCRProgress, OllamaRuntimeProgress } from './events';
import { parseOCRFrame, parseStrictFrame, readFrames, type ParsedFrame } from './sse';

interface ProgressStream {
  spec: RequestSpec;
  /** "model download" or "runtime install". */
  label: string;
  failedMessage: string;
  parse: (text: string) => ParsedFrame | undefined;
}

function errText(data: unknown): string | undefined {
  if (data === null || typeof data !== 'object') return undefined;
  const err = (data as { err?: unknown }).err;
  return typeof err === 'string' && err !== '' ? err : undefined;
}

async function readProgressStream<P>(
  ctx: RequestContext,
  stream: ProgressStream,
  onProgress: (progress: P) => void,
): Promise<void> {
  const res = await sendRaw(ctx, stream.spec);
  const contentType = res.headers.get('Content-Type') ?? '';
  if (!contentType.includes('text/event-stream')) {
    const body = await readErrorBody(res);
    throw new Error(engineMessage(body, stream.label, res.status, { nonEmpty: true }));
  }
  if (!res.body) throw new Error(`${stream.label}: no response stream`);
  await readFrames(
    res.body,
    (text, start, end) => {
      const frame = stream.parse(text.slice(start, end));
      if (!frame) return;
      if (frame.event === 'progress') onProgress(frame.data as P);
      else if (frame.event === 'error') throw new Error(errText(frame.data) ?? stream.failedMessage);
    },
    stream.spec.signal,
  );
}

export function modelDownloadStream(
  ctx: RequestContext,
  ref: string,
  onProgress: (progress: OCRProgress) => void,
  signal?: AbortSignal,
): Promise<void> {
  return readProgressStream(
    ctx,
    {
      spec: {
        method: 'POST',
        path: '/api/models/download',
        json: { ref },
        signal,
        label: 'model download',
        rule: 'message-nonempty',
      },
      label: 'model download',
      failedMessage: 'model download failed',
      parse: parseOCRFrame,
    },
    onProgress,
  );
}

export function installOllamaRuntimeStream(
  ctx: RequestContext,
  onProgress: (progress: OllamaRuntimeProgress) => void,
  signal?: AbortSignal,
): Promise<void> {
  return readProgressStream(
    ctx,
    {
      spec: {
        method: 'POST',
        path: '/api/ollama-runtime/install',
        signal,
        label: 'runtime install',
        rule: 'message-nonempty',
      },
      label: 'runtime install',
      failedMessage: 'runtime install failed',
      parse: parseStrictFrame,
    },
    onProgress,
  );
}
