// The two install streams of ProductClient:
//   modelDownload(ref, onProgress, signal)      = modelDownloadStream(ctx, ref, onProgress, signal)
//   installOllamaRuntime(onProgress, signal)    = installOllamaRuntimeStream(ctx, onProgress, signal)

import type * as v from '../core/schema';
import { engineMessage, readErrorBody, sendRaw, type RequestContext, type RequestSpec } from '../core/request';
import { check, checkedOrDropped } from './checkEvent';
import { installErrorFrameSchema, ocrProgressSchema, ollamaRuntimeProgressSchema } from './eventSchemas';
import type { OCRProgress, OllamaRuntimeProgress } from './events';
import { parseOCRFrame, parseStrictFrame, readFrames, type ParsedFrame } from './sse';

interface ProgressStream<S extends v.GenericSchema> {
  spec: RequestSpec;
  progress: S;
  /** "model download" or "runtime install". */
  label: string;
  failedMessage: string;
  parse: (text: string) => ParsedFrame | undefined;
}

/** The error frame's message; none when it has no text (the stream's own message stands in). */
function errText(data: unknown): string | undefined {
  const frame = check(installErrorFrameSchema, data);
  return frame.ok && frame.value.err !== '' ? frame.value.err : undefined;
}

async function readProgressStream<S extends v.GenericSchema>(
  ctx: RequestContext,
  stream: ProgressStream<S>,
  onProgress: (progress: v.InferOutput<S>) => void,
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
      if (frame.event === 'progress') {
        const progress = checkedOrDropped(stream.progress, frame.data, `${stream.label}: invalid progress frame`);
        if (progress) onProgress(progress);
      } else if (frame.event === 'error') throw new Error(errText(frame.data) ?? stream.failedMessage);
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
      progress: ocrProgressSchema,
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
      progress: ollamaRuntimeProgressSchema,
      label: 'runtime install',
      failedMessage: 'runtime install failed',
      parse: parseStrictFrame,
    },
    onProgress,
  );
}
