import { describe, expect, it } from 'vitest';
import { TRANSPORT_ERROR_MESSAGE, TransportError } from '../core/errors';
import { jsonResponse, networkFailure, sseResponse, textResponse, scriptedSurfaces } from '../testing/recordingFetch';
import * as table from '../testing/surfaceTables';
import { createProductClient, type ProductClient } from './product';
import { createProductLaterClient } from './productLater';

type Call = (c: ProductClient) => Promise<unknown>;

const client = scriptedSurfaces((ctx): ProductClient => ({
  ...createProductClient(ctx),
  ...createProductLaterClient(ctx),
}));

const noop = (): void => {};
const bundle = {
  reportId: 'bug-1',
  generatedAt: '2026-01-01T00:00:00Z',
  logs: [],
  stats: { totalLogs: 0, includedLogs: 0, droppedLogs: 0, errorCount: 0, warnCount: 0, redactionCount: 0 },
};
const settings = {
  providers: [{ id: 'prov-1', baseUrl: 'https://api.example.com/v1', model: 'gpt', apiKey: '••••abcd' }],
  activeProviderId: 'prov-1',
};
const userMessage = { role: 'user' as const, content: 'Which plants exist?' };
const tree = { workspaces: [], activeWorkspaceId: 'ws-1', activeChatId: 'chat-1' };

const FIT_GAP_REPORT = {
  runId: 'fg-1',
  scope: 'FI',
  requirements: [],
  fitGapMatrix: [],
  sourceSystemSnapshot: { systemId: 'ECC' },
  targetSystemSnapshot: { systemId: 'S4' },
};

describe('ProductClient requests', () => {
  const rows: table.RequestRow<ProductClient>[] = [
    { name: 'getFeatureFlags', call: (c) => c.getFeatureFlags(), method: 'GET', url: '/api/feature-flags' },
    { name: 'getSettings', call: (c) => c.getSettings(), method: 'GET', url: '/api/settings' },
    {
      name: 'saveSettings',
      call: (c) => c.saveSettings(settings),
      method: 'PUT',
      url: '/api/settings',
      body: settings,
    },
    {
      name: 'getImplementerStatus',
      call: (c) => c.getImplementerStatus(),
      method: 'GET',
      url: '/api/coding-runs/implementer-status',
    },
    { name: 'probeReadiness', call: (c) => c.probeReadiness(), method: 'POST', url: '/api/readiness/probe' },
    {
      name: 'listPKCS11Tokens',
      call: (c) => c.listPKCS11Tokens('/usr/lib/opensc-pkcs11.so'),
      method: 'POST',
      url: '/api/settings/pkcs11/tokens',
      body: { module: '/usr/lib/opensc-pkcs11.so' },
    },
    {
      name: 'detectPKCS11Module',
      call: (c) => c.detectPKCS11Module(),
      method: 'POST',
      url: '/api/settings/pkcs11/module/detect',
      body: {},
    },
    { name: 'getChats', call: (c) => c.getChats(), method: 'GET', url: '/api/chats' },
    { name: 'getChatsBody', call: (c) => c.getChatsBody(), method: 'GET', url: '/api/chats' },
    { name: 'getChatsBodyIfChanged', call: (c) => c.getChatsBodyIfChanged(), method: 'GET', url: '/api/chats' },
    {
      name: 'saveChats',
      call: (c) => c.saveChats({ workspaces: [], activeWorkspaceId: 'ws-1', activeChatId: 'chat-1' }),
      method: 'PUT',
      url: '/api/chats',
      body: { workspaces: [], activeWorkspaceId: 'ws-1', activeChatId: 'chat-1' },
    },
    {
      name: 'listModels',
      call: (c) => c.listModels({ id: 'prov-1', baseUrl: 'https://api.example.com/v1', model: '', apiKey: '••••' }),
      method: 'POST',
      url: '/api/settings/llm-models',
      body: { id: 'prov-1', baseUrl: 'https://api.example.com/v1', model: '', apiKey: '••••' },
    },
    { name: 'modelsInstalled', call: (c) => c.modelsInstalled(), method: 'GET', url: '/api/models/installed' },
    {
      name: 'modelDownload',
      call: (c) => c.modelDownload('glm-ocr', noop),
      method: 'POST',
      url: '/api/models/download',
      body: { ref: 'glm-ocr' },
      answer: sseResponse(['event: done\ndata: {}\n\n']),
    },
    {
      name: 'modelDelete',
      call: (c) => c.modelDelete('glm-ocr'),
      method: 'POST',
      url: '/api/models/delete',
      body: { ref: 'glm-ocr' },
    },
    {
      name: 'ollamaRuntimeState',
      call: (c) => c.ollamaRuntimeState(),
      method: 'GET',
      url: '/api/ollama-runtime/state',
    },
    {
      name: 'installOllamaRuntime',
      call: (c) => c.installOllamaRuntime(noop),
      method: 'POST',
      url: '/api/ollama-runtime/install',
      answer: sseResponse(['event: done\ndata: {}\n\n']),
    },
    {
      name: 'uninstallOllamaRuntime',
      call: (c) => c.uninstallOllamaRuntime(),
      method: 'POST',
      url: '/api/ollama-runtime/uninstall',
    },
    {
      name: 'setActiveLocalLlm clearing the choice',
      call: (c) => c.setActiveLocalLlm(''),
      method: 'PUT',
      url: '/api/local-llm',
      body: { activeModelRef: '' },
    },
    { name: 'getSkills', call: (c) => c.getSkills(), method: 'GET', url: '/api/skills' },
    { name: 'getAgents', call: (c) => c.getAgents(), method: 'GET', url: '/api/agents' },
    { name: 'getRecommendStatus', call: (c) => c.getRecommendStatus(), method: 'GET', url: '/api/recommend/status' },
    {
      name: 'agentFitGap',
      call: (c) => c.agentFitGap({ requirementsRaw: 'R1: three-way match', scope: undefined }),
      method: 'POST',
      url: '/api/agent/fit-gap',
      body: { requirementsRaw: 'R1: three-way match' },
      answer: jsonResponse({ ok: true, result: {} }),
    },
    {
      name: 'ocrAttachmentText',
      call: (c) => c.ocrAttachmentText('att 1'),
      method: 'GET',
      url: '/api/attachment/text?id=att%201',
    },
    {
      name: 'chat',
      call: (c) => c.chat({ messages: [userMessage], chatId: 'chat-1', model: undefined }, noop),
      method: 'POST',
      url: '/api/chat',
      body: { messages: [userMessage], chatId: 'chat-1' },
      answer: sseResponse(['event: done\ndata: {"text":"hi","steps":1}\n\n']),
    },
    {
      name: 'resolveBudgetPause',
      call: (c) => c.resolveBudgetPause('pause-1', false),
      method: 'POST',
      url: '/api/budget-pauses',
      body: { pauseId: 'pause-1', resume: false },
    },
    {
      name: 'compactChat',
      call: (c) => c.compactChat({ messages: [userMessage], contextWindow: 8192 }),
      method: 'POST',
      url: '/api/chat/compact',
      body: { messages: [userMessage], contextWindow: 8192 },
    },
    {
      name: 'createBugReport',
      call: (c) => c.createBugReport({ summary: 'Crash', limit: 500 }),
      method: 'POST',
      url: '/api/bug-report',
      body: { summary: 'Crash', limit: 500 },
      answer: jsonResponse(bundle),
    },
    {
      name: 'submitFeedback',
      call: (c) => c.submitFeedback({ kind: 'feedback', category: 'ui', message: 'Nice', title: undefined }),
      method: 'POST',
      url: '/api/feedback',
      body: { kind: 'feedback', category: 'ui', message: 'Nice' },
    },
  ];

  table.itSendsEach(client, rows);

  it.each<[string, Call, boolean]>([
    ['asked to outlive the page', (c) => c.saveChats(tree, { keepalive: true }), true],
    ['by default', (c) => c.saveChats(tree), false],
  ])('saveChats keeps the request alive when %s', async (_name, call, keepalive) => {
    const { c, rec } = client(textResponse('', 204));
    await call(c);
    expect(rec.last()).toMatchObject({ method: 'PUT', path: '/api/chats', body: tree, keepalive });
  });

  it('uploadFile sends one multipart part "file" without a content type of its own', async () => {
    const { c, rec } = client(jsonResponse({ attachment: { id: 'att-1', name: 'plants.csv' } }));
    await c.uploadFile(new File(['a,b'], 'plants.csv', { type: 'text/csv' }));
    const req = rec.last();
    expect([req.method, req.url, req.bodyForm]).toEqual(['POST', 'http://engine.test/api/upload', 'multipart']);
    expect(req.headers).toEqual({});
    const form = req.body as FormData;
    expect([...form.keys()]).toEqual(['file']);
    expect((form.get('file') as File).name).toBe('plants.csv');
  });
});

describe('ProductClient failures', () => {
  const fitGap = { requirementsRaw: 'R1' };
  const rows: table.FailureRow<ProductClient>[] = [
    {
      name: 'getFeatureFlags on an older engine',
      call: (c) => c.getFeatureFlags(),
      answer: textResponse('', 404),
      kind: Error,
      message: 'feature flags: 404',
    },
    {
      name: 'getSettings on 500',
      call: (c) => c.getSettings(),
      answer: textResponse('', 500),
      kind: Error,
      message: 'settings: 500',
    },
    {
      name: 'saveSettings with the engine down',
      call: (c) => c.saveSettings(settings),
      answer: networkFailure,
      kind: TransportError,
      message: TRANSPORT_ERROR_MESSAGE,
    },
    {
      name: 'saveSettings on 500 ignores the engine message',
      call: (c) => c.saveSettings(settings),
      answer: jsonResponse({ error: 'disk full' }, 500),
      kind: Error,
      message: 'save settings: 500',
    },
    {
      name: 'getImplementerStatus on 500',
      call: (c) => c.getImplementerStatus(),
      answer: textResponse('', 500),
      kind: Error,
      message: 'implementer-status: 500',
    },
    {
      name: 'probeReadiness on 500',
      call: (c) => c.probeReadiness(),
      answer: textResponse('', 500),
      kind: Error,
      message: 'readiness: 500',
    },
    {
      name: 'listPKCS11Tokens with an engine message',
      call: (c) => c.listPKCS11Tokens('/x.so'),
      answer: jsonResponse({ error: 'dlopen failed' }, 500),
      kind: Error,
      message: 'dlopen failed',
    },
    {
      name: 'listPKCS11Tokens with an empty engine message',
      call: (c) => c.listPKCS11Tokens('/x.so'),
      answer: jsonResponse({ error: '' }, 500),
      kind: Error,
      message: 'pkcs11 tokens: 500',
    },
    {
      name: 'detectPKCS11Module with the engine down',
      call: (c) => c.detectPKCS11Module(),
      answer: networkFailure,
      kind: TransportError,
      message: TRANSPORT_ERROR_MESSAGE,
    },
    {
      name: 'detectPKCS11Module on 500',
      call: (c) => c.detectPKCS11Module(),
      answer: jsonResponse({ error: 'x' }, 500),
      kind: Error,
      message: 'pkcs11 module detect: 500',
    },
    {
      name: 'getChats on 500',
      call: (c) => c.getChats(),
      answer: textResponse('', 500),
      kind: Error,
      message: 'chats: 500',
    },
    {
      name: 'saveChats on 413',
      call: (c) => c.saveChats({ workspaces: [], activeWorkspaceId: '', activeChatId: '' }),
      answer: textResponse('', 413),
      kind: Error,
      message: 'save chats: 413',
    },
    {
      name: 'listModels on 500',
      call: (c) => c.listModels({ baseUrl: 'https://x', model: '' }),
      answer: textResponse('', 500),
      kind: Error,
      message: 'llm-models: 500',
    },
    {
      name: 'modelsInstalled on 500',
      call: (c) => c.modelsInstalled(),
      answer: textResponse('', 500),
      kind: Error,
      message: 'models installed: 500',
    },
    {
      name: 'modelDelete without a local runtime',
      call: (c) => c.modelDelete('glm-ocr'),
      answer: jsonResponse({ error: 'no local runtime' }, 503),
      kind: Error,
      message: 'no local runtime',
    },
    {
      name: 'modelDelete without an engine message',
      call: (c) => c.modelDelete('glm-ocr'),
      answer: jsonResponse({}, 503),
      kind: Error,
      message: 'model delete: 503',
    },
    {
      name: 'ollamaRuntimeState on 500',
      call: (c) => c.ollamaRuntimeState(),
      answer: textResponse('', 500),
      kind: Error,
      message: 'runtime state: 500',
    },
    {
      name: 'uninstallOllamaRuntime with an empty engine message',
      call: (c) => c.uninstallOllamaRuntime(),
      answer: jsonResponse({ error: '' }, 500),
      kind: Error,
      message: 'runtime uninstall: 500',
    },
    {
      name: 'setActiveLocalLlm refused',
      call: (c) => c.setActiveLocalLlm('glm-ocr'),
      answer: jsonResponse({ error: 'not a registered llm' }, 400),
      kind: Error,
      message: 'not a registered llm',
    },
    {
      name: 'getSkills on 500',
      call: (c) => c.getSkills(),
      answer: textResponse('', 500),
      kind: Error,
      message: 'skills: 500',
    },
    {
      name: 'getAgents on 500',
      call: (c) => c.getAgents(),
      answer: textResponse('', 500),
      kind: Error,
      message: 'agents: 500',
    },
    {
      name: 'getRecommendStatus on 500',
      call: (c) => c.getRecommendStatus(),
      answer: textResponse('', 500),
      kind: Error,
      message: 'recommend status: 500',
    },
    {
      name: 'agentFitGap on 500',
      call: (c) => c.agentFitGap(fitGap),
      answer: jsonResponse({ error: 'no target snapshot' }, 500),
      kind: Error,
      message: 'no target snapshot',
    },
    {
      name: 'agentFitGap answered 200 with ok false and an error',
      call: (c) => c.agentFitGap(fitGap),
      answer: jsonResponse({ ok: false, error: 'requirements empty' }),
      kind: Error,
      message: 'requirements empty',
    },
    {
      name: 'agentFitGap answered 200 with ok false and no error',
      call: (c) => c.agentFitGap(fitGap),
      answer: jsonResponse({ ok: false }),
      kind: Error,
      message: 'agent fit-gap: 200',
    },
    {
      name: 'uploadFile on 413',
      call: (c) => c.uploadFile(new File(['x'], 'big.pdf')),
      answer: textResponse('', 413),
      kind: Error,
      message: 'upload: 413',
    },
    {
      name: 'ocrAttachmentText on 404',
      call: (c) => c.ocrAttachmentText('a'),
      answer: textResponse('', 404),
      kind: Error,
      message: 'attachment text: 404',
    },
    {
      name: 'resolveBudgetPause on an expired pause',
      call: (c) => c.resolveBudgetPause('pause-1', true),
      answer: jsonResponse({ error: 'expired' }, 404),
      kind: Error,
      message: 'resolve budget pause: 404',
    },
    {
      name: 'compactChat with an engine message',
      call: (c) => c.compactChat({ messages: [] }),
      answer: jsonResponse({ error: 'empty history' }, 400),
      kind: Error,
      message: 'empty history',
    },
    {
      name: 'compactChat with an HTML body',
      call: (c) => c.compactChat({ messages: [] }),
      answer: textResponse('<html></html>', 500),
      kind: Error,
      message: 'compact: 500',
    },
    {
      name: 'createBugReport on 500',
      call: (c) => c.createBugReport({}),
      answer: textResponse('', 500),
      kind: Error,
      message: 'bug report: 500',
    },
    {
      name: 'createBugReport answered with text',
      call: (c) => c.createBugReport({}),
      answer: textResponse('ok'),
      kind: Error,
      message: 'bug report: invalid response',
    },
    {
      name: 'createBugReport without a report id',
      call: (c) => c.createBugReport({}),
      answer: jsonResponse({ ...bundle, reportId: '' }),
      kind: Error,
      message: 'bug report: missing reportId',
    },
    {
      name: 'submitFeedback on 500',
      call: (c) => c.submitFeedback({ kind: 'feedback', category: 'general', message: 'x' }),
      answer: textResponse('', 500),
      kind: Error,
      message: 'feedback: 500',
    },
    {
      name: 'getSettings answered with a body that is not JSON',
      call: (c) => c.getSettings(),
      answer: textResponse('<html></html>'),
      kind: SyntaxError,
    },
  ];

  table.itFailsEach(client, rows);

  table.itLetsNetworkFailuresThrough(client, [
    ['getSettings', (c) => c.getSettings()],
    ['saveChats', (c) => c.saveChats({ workspaces: [], activeWorkspaceId: '', activeChatId: '' })],
    ['listPKCS11Tokens', (c) => c.listPKCS11Tokens('/x.so')],
  ]);

  it.each<[string, (c: ProductClient, signal: AbortSignal) => Promise<unknown>]>([
    ['createBugReport', (c, signal) => c.createBugReport({}, signal)],
    [
      'submitFeedback',
      (c, signal) => c.submitFeedback({ kind: 'feedback', category: 'general', message: 'x' }, signal),
    ],
    ['getSettings', (c, signal) => c.getSettings(signal)],
    ['saveSettings', (c, signal) => c.saveSettings({ providers: [] }, signal)],
  ])('%s fails with the abort error when its signal fired', async (_name, call) => {
    const { c } = client();
    const controller = new AbortController();
    controller.abort();
    await expect(call(c, controller.signal)).rejects.toMatchObject({ name: 'AbortError' });
  });
});

describe('ProductClient tolerant answers', () => {
  const rows: table.AnswerRow<ProductClient>[] = [
    {
      name: 'modelsInstalled with an empty body',
      call: (c) => c.modelsInstalled(),
      answer: textResponse(''),
      result: { ok: false, available: false, models: [] },
    },
    {
      name: 'modelsInstalled with pulled models',
      call: (c) => c.modelsInstalled(),
      answer: jsonResponse({ ok: true, available: true, models: [{ name: 'glm-ocr:latest', size: 10 }] }),
      result: { ok: true, available: true, models: [{ name: 'glm-ocr:latest', size: 10 }] },
    },
    {
      name: 'ollamaRuntimeState with text',
      call: (c) => c.ollamaRuntimeState(),
      answer: textResponse('not json'),
      result: { ok: false, available: false, installed: false },
    },
    {
      name: 'ollamaRuntimeState passes version and folder on',
      call: (c) => c.ollamaRuntimeState(),
      answer: jsonResponse({ ok: true, available: true, version: 'v0.31.1', dir: '/data/ollama' }),
      result: { ok: true, available: true, installed: false, version: 'v0.31.1', dir: '/data/ollama' },
    },
    {
      name: 'listPKCS11Tokens with an empty object',
      call: (c) => c.listPKCS11Tokens('/x.so'),
      answer: jsonResponse({}),
      result: { ok: false, tokens: [] },
    },
    {
      name: 'listPKCS11Tokens with tokens',
      call: (c) => c.listPKCS11Tokens('/x.so'),
      answer: jsonResponse({ ok: true, tokens: [{ slot: 0, label: 'PIV' }] }),
      result: { ok: true, tokens: [{ slot: 0, label: 'PIV' }] },
    },
    {
      name: 'detectPKCS11Module with found as a string',
      call: (c) => c.detectPKCS11Module(),
      answer: jsonResponse({ found: 'true', module: '/usr/lib/opensc-pkcs11.so', source: 7 }),
      result: { found: false, module: '/usr/lib/opensc-pkcs11.so', source: '' },
    },
    {
      name: 'detectPKCS11Module with text',
      call: (c) => c.detectPKCS11Module(),
      answer: textResponse('none'),
      result: { found: false, module: '', source: '' },
    },
    {
      name: 'detectPKCS11Module found',
      call: (c) => c.detectPKCS11Module(),
      answer: jsonResponse({ found: true, module: '/usr/lib/opensc-pkcs11.so', source: 'opensc', extra: 1 }),
      result: { found: true, module: '/usr/lib/opensc-pkcs11.so', source: 'opensc' },
    },
    {
      name: 'getImplementerStatus passed on as received',
      call: (c) => c.getImplementerStatus(),
      answer: jsonResponse([{ name: 'pi', available: false, reason: 'not installed' }]),
      result: [{ name: 'pi', available: false, reason: 'not installed' }],
    },
    {
      name: 'uploadFile gives the attachment',
      call: (c) => c.uploadFile(new File(['x'], 'scan.png')),
      answer: jsonResponse({ attachment: { id: 'att-1', name: 'scan.png', ocrPending: true } }),
      result: { id: 'att-1', name: 'scan.png', ocrPending: true },
    },
    {
      name: 'agentFitGap gives the result',
      call: (c) => c.agentFitGap({ requirementsRaw: 'R1' }),
      answer: jsonResponse({ ok: true, result: { report: FIT_GAP_REPORT, explanation: 'two gaps' } }),
      result: { report: FIT_GAP_REPORT, explanation: 'two gaps' },
    },
    {
      name: 'createBugReport without redactions',
      call: (c) => c.createBugReport({}),
      answer: jsonResponse(bundle),
      result: { ...bundle, redactions: [] },
    },
    {
      name: 'submitFeedback without redactions',
      call: (c) => c.submitFeedback({ kind: 'feedback', category: 'general', message: 'x' }),
      answer: jsonResponse({ feedbackId: 'fb-1', submittedAt: 't', delivered: false, localPath: '/tmp/fb-1.json' }),
      result: { feedbackId: 'fb-1', submittedAt: 't', delivered: false, localPath: '/tmp/fb-1.json', redactions: [] },
    },
    {
      name: 'chat completes with the final text',
      call: (c) => c.chat({ messages: [userMessage] }, noop),
      answer: sseResponse([
        'event: assistant\ndata: {"text":"h","step":1}\n\n',
        'event: done\ndata: {"text":"hi","steps":1}\n\n',
      ]),
      result: 'hi',
    },
  ];

  table.itAnswersEach(client, rows);
});
