import { describe, expect, it } from 'vitest';
import { createTestContext, jsonResponse, sseResponse, textResponse } from '../testing/recordingFetch';
import { installOllamaRuntimeStream, modelDownloadStream } from './progress';

type Run = (
  answer: Response,
) => Promise<{ progress: unknown[]; error?: Error; method: string; path: string; bodyForm: string }>;

const run =
  (start: (ctx: ReturnType<typeof createTestContext>['ctx'], onProgress: (p: unknown) => void) => Promise<void>): Run =>
  async (answer) => {
    const { ctx, rec } = createTestContext([answer]);
    const progress: unknown[] = [];
    const error = await start(ctx, (p) => progress.push(p)).then(
      () => undefined,
      (e: Error) => e,
    );
    const { method, path, bodyForm } = rec.last();
    return { progress, error, method, path, bodyForm };
  };

const download = run((ctx, onProgress) => modelDownloadStream(ctx, 'llama3:8b', onProgress));
const install = run((ctx, onProgress) => installOllamaRuntimeStream(ctx, onProgress));

describe.each([
  ['model download', download, '/api/models/download', 'json'],
  ['runtime install', install, '/api/ollama-runtime/install', 'none'],
])('%s', (label, start, path, bodyForm) => {
  it('hands progress on, ignores other events and completes at the end', async () => {
    const result = await start(
      sseResponse([
        'event: progress\ndata: {"percent":10}\n\n',
        'event: done\ndata: {}\n\n',
        'event: progress\ndata: {"percent":100}\n\n',
      ]),
    );
    expect(result).toMatchObject({ method: 'POST', path, bodyForm, error: undefined });
    expect(result.progress).toEqual([{ percent: 10 }, { percent: 100 }]);
  });

  it.each([
    ['with its err', 'event: error\ndata: {"err":"disk full"}\n\n', 'disk full'],
    ['without one', 'event: error\ndata: {"err":""}\n\n', `${label} failed`],
  ])('fails at once on an error frame %s', async (_name, frame, message) => {
    const result = await start(sseResponse([frame, 'event: progress\ndata: {}\n\n']));
    expect(result.error?.message).toBe(message);
    expect(result.progress).toEqual([]);
  });

  it.each([
    ['the engine text', jsonResponse({ error: 'unknown model' }, 400), 'unknown model'],
    ['the label and status for an empty error', jsonResponse({ error: '' }, 503), `${label}: 503`],
    ['the label and status for HTML', textResponse('<html>', 200), `${label}: 200`],
    [
      'no stream for a stream without body',
      textResponse('', 204, { 'Content-Type': 'text/event-stream' }),
      `${label}: no response stream`,
    ],
  ])('fails with %s', async (_name, answer, message) => {
    expect((await start(answer)).error?.message).toBe(message);
  });
});

it('sends the model reference', async () => {
  const { ctx, rec } = createTestContext([sseResponse([])]);
  await modelDownloadStream(ctx, 'qwen:7b', () => {});
  expect(rec.last().body).toEqual({ ref: 'qwen:7b' });
});

it('reads install frames strictly, download frames generally', async () => {
  const frames = ['event:progress\ndata: {"percent":1}\n\n'];
  expect((await install(sseResponse(frames))).progress).toEqual([]);
  expect((await download(sseResponse(frames))).progress).toEqual([{ percent: 1 }]);
});
