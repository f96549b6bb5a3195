// One contract for both clients: the same calls give answers of the same shape, the
// same error kinds and statuses, and "AbortError" on abort.
import { describe, expect, it } from 'vitest';
import { HttpBridgeClient, type Client } from '../api/client';
import * as laterSurfaces from '../api/laterSurfaces';
import { BriefError, ConnectorsError, FlowError, MindError } from '../api/core/errors';
import { createRecordingFetch, jsonResponse, TEST_BASE, type ScriptedAnswer } from '../api/testing/recordingFetch';
import { FakeBridgeClient } from './FakeBridgeClient';

const any = (ctor: unknown) => expect.any(ctor);
const aborted = () => {
  const controller = new AbortController();
  controller.abort();
  return controller.signal;
};

function httpClient(answer: ScriptedAnswer): Client {
  const rec = createRecordingFetch([answer]);
  return new HttpBridgeClient({ base: TEST_BASE, fetch: rec.fetch }, async () => laterSurfaces);
}

const engine = { state: 'ready', personaId: 'read-write', workspaceId: 'ws-test' };
const persona = {
  id: 'read',
  displayName: 'Read',
  description: 'd',
  scopes: ['code'],
  safetyLabel: 'read-only',
  readOnly: true,
  guardedWrite: false,
};
const personaShape = {
  id: any(String),
  displayName: any(String),
  description: any(String),
  scopes: any(Array),
  safetyLabel: any(String),
  readOnly: any(Boolean),
  guardedWrite: any(Boolean),
};
const tree = {
  workspaces: [{ id: 'ws-1', name: 'Workspace', chats: [{ id: 'chat-1', title: 'New chat', turns: [] }] }],
  activeWorkspaceId: 'ws-1',
  activeChatId: 'chat-1',
};
const bundle = {
  reportId: 'bug-1',
  generatedAt: '1970-01-01T00:00:00.000Z',
  app: { version: 'v', os: 'linux', arch: 'x64' },
  engine: { state: 'ready', connectedSystemCount: 0 },
  summary: {},
  logs: [],
  stats: { totalLogs: 0, includedLogs: 0, droppedLogs: 0, errorCount: 0, warnCount: 0, redactionCount: 0 },
  manifest: { schemaVersion: '1', source: 's', generatedAt: 'g' },
};

interface AnswerRow {
  name: string;
  call: (c: Client) => Promise<unknown>;
  /** What the engine answers the HTTP client. */
  engine: ScriptedAnswer;
  shape: unknown;
}

const answers: AnswerRow[] = [
  {
    name: 'getState',
    call: (c) => c.getState(),
    engine: jsonResponse({ engine, workspace: { id: 'ws-test' }, personas: [persona] }),
    shape: {
      engine: { state: any(String), personaId: any(String), workspaceId: any(String) },
      workspace: { id: any(String) },
      personas: expect.arrayContaining([expect.objectContaining(personaShape)]),
    },
  },
  {
    name: 'getPersonas',
    call: (c) => c.getPersonas(),
    engine: jsonResponse({ personas: [persona] }),
    shape: expect.arrayContaining([expect.objectContaining(personaShape)]),
  },
  {
    name: 'getTools',
    call: (c) => c.getTools('code'),
    engine: jsonResponse({
      personaId: 'read-write',
      scope: 'code',
      whitelist: ['a'],
      safetyLabel: 'x',
      readOnly: false,
    }),
    shape: {
      personaId: any(String),
      scope: 'code',
      whitelist: any(Array),
      safetyLabel: any(String),
      readOnly: any(Boolean),
    },
  },
  {
    name: 'call',
    call: (c) => c.call({ requestId: 'req-0123456789ab', scope: 'code', tool: 'GetClass' }),
    engine: jsonResponse({
      ok: true,
      result: { RequestID: 'req-0123456789ab', Tool: 'GetClass', Content: 'x', IsError: false, Events: [] },
    }),
    shape: {
      ok: true,
      result: { RequestID: 'req-0123456789ab', Tool: 'GetClass', Content: any(String), IsError: false, Events: [] },
    },
  },
  {
    name: 'getSystems',
    call: (c) => c.getSystems(),
    engine: jsonResponse({ systems: [{ sid: 'DEV' }] }),
    shape: { systems: expect.arrayContaining([expect.objectContaining({ sid: any(String) })]) },
  },
  {
    name: 'connectSystem',
    call: (c) => c.connectSystem(),
    engine: jsonResponse({ ok: true, engine }),
    shape: { ok: true, engine: { state: any(String) } },
  },
  {
    name: 'getFeatureFlags',
    call: (c) => c.getFeatureFlags(),
    engine: jsonResponse({ flags: {} }),
    shape: { flags: {} },
  },
  {
    name: 'getSettings',
    call: (c) => c.getSettings(),
    engine: jsonResponse({ providers: [{ id: 'p', baseUrl: 'b', model: 'm' }] }),
    shape: {
      providers: expect.arrayContaining([
        expect.objectContaining({ id: any(String), baseUrl: any(String), model: any(String) }),
      ]),
    },
  },
  {
    name: 'saveSettings',
    call: (c) => c.saveSettings({ providers: [{ id: 'p', baseUrl: 'b', model: 'm', apiKey: 'plain' }] }),
    engine: jsonResponse({ providers: [{ id: 'p', baseUrl: 'b', model: 'm', apiKey: '••••' }] }),
    shape: { providers: [expect.objectContaining({ id: 'p', apiKey: expect.stringContaining('••••') })] },
  },
  {
    name: 'getImplementerStatus',
    call: (c) => c.getImplementerStatus(),
    engine: jsonResponse([{ name: 'opencode', available: true }]),
    shape: expect.arrayContaining([expect.objectContaining({ name: 'opencode', available: any(Boolean) })]),
  },
  {
    name: 'probeReadiness',
    call: (c) => c.probeReadiness(),
    engine: jsonResponse({
      overall: 'ready',
      message: 'Engine ready',
      checks: [{ id: 'tov', label: 'Quarn', status: 'ready', message: 'm' }],
    }),
    shape: {
      overall: any(String),
      message: any(String),
      checks: expect.arrayContaining([expect.objectContaining({ id: 'tov', status: any(String) })]),
    },
  },
  {
    name: 'getChats',
    call: (c) => c.getChats(),
    engine: jsonResponse(tree),
    shape: {
      workspaces: [expect.objectContaining({ id: any(String), name: any(String), chats: any(Array) })],
      activeWorkspaceId: any(String),
      activeChatId: any(String),
    },
  },
  {
    name: 'getChatsBody',
    call: async (c) => (await c.getChatsBody()).tree,
    engine: jsonResponse(tree),
    shape: {
      workspaces: [expect.objectContaining({ id: any(String), name: any(String), chats: any(Array) })],
      activeWorkspaceId: any(String),
      activeChatId: any(String),
    },
  },
  {
    name: 'getChatsBodyIfChanged',
    call: async (c) => (await c.getChatsBodyIfChanged())?.tree ?? null,
    engine: jsonResponse(tree),
    shape: {
      workspaces: [expect.objectContaining({ id: any(String), name: any(String), chats: any(Array) })],
      activeWorkspaceId: any(String),
      activeChatId: any(String),
    },
  },
  {
    name: 'saveChats',
    call: (c) => c.saveChats(tree),
    engine: jsonResponse({}),
    shape: undefined,
  },
  {
    name: 'saveChats while the page goes away',
    call: (c) => c.saveChats(tree, { keepalive: true }),
    engine: jsonResponse({}),
    shape: undefined,
  },
  {
    name: 'getLogs',
    call: (c) => c.getLogs({ level: 'error' }),
    engine: jsonResponse({ entries: [], count: 0, capacity: 1000, dropped: 0, level: 'error' }),
    shape: { entries: [], count: any(Number), capacity: 1000, dropped: 0, level: 'error' },
  },
  {
    name: 'getLoginLog',
    call: (c) => c.getLoginLog(),
    engine: jsonResponse({ path: 'p', sizeBytes: 1, tail: 't' }),
    shape: expect.objectContaining({ path: any(String), sizeBytes: any(Number), tail: any(String) }),
  },
  {
    name: 'createBugReport',
    call: (c) => c.createBugReport({ summary: 's' }),
    engine: jsonResponse({ ...bundle, summary: { summary: 's' } }),
    shape: expect.objectContaining({
      reportId: any(String),
      logs: any(Array),
      redactions: [],
      summary: { summary: 's' },
      stats: expect.objectContaining({ includedLogs: any(Number) }),
    }),
  },
  {
    name: 'submitFeedback',
    call: (c) => c.submitFeedback({ kind: 'feedback', category: 'general', message: 'm' }),
    engine: jsonResponse({ feedbackId: 'fb', submittedAt: 't', delivered: false }),
    shape: expect.objectContaining({
      feedbackId: any(String),
      submittedAt: any(String),
      delivered: false,
      redactions: [],
    }),
  },
  {
    name: 'profileCapabilities (hosted sign-in off)',
    call: (c) => c.profileCapabilities(),
    engine: jsonResponse({ firebase: { enabled: false } }),
    shape: expect.objectContaining({ firebase: expect.objectContaining({ enabled: false }) }),
  },
];

interface ErrorRow {
  name: string;
  call: (c: Client) => Promise<unknown>;
  engine: ScriptedAnswer;
  kind: new (...args: never[]) => Error;
  message: string;
  status: number;
}

const errors: ErrorRow[] = [
  {
    name: 'mindSessionDetail of an unknown session',
    call: (c) => c.mindSessionDetail('run-unknown'),
    engine: jsonResponse({ error: 'session not found' }, 404),
    kind: MindError,
    message: 'session not found',
    status: 404,
  },
  {
    name: 'connectorsDetail of an unknown connector',
    call: (c) => c.connectorsDetail('conn-x'),
    engine: jsonResponse({ error: 'unknown connector: conn-x' }, 404),
    kind: ConnectorsError,
    message: 'unknown connector: conn-x',
    status: 404,
  },
  {
    name: 'runFlow of an unpublished flow',
    call: (c) => c.runFlow('flow-x'),
    engine: jsonResponse({ error: 'unknown flow' }, 404),
    kind: FlowError,
    message: 'unknown flow',
    status: 404,
  },
  {
    name: 'getBriefState without a session',
    call: (c) => c.getBriefState('proj-x'),
    engine: jsonResponse({ error: 'no brief session' }, 404),
    kind: BriefError,
    message: 'no brief session',
    status: 404,
  },
];

const aborts: { name: string; call: (c: Client, signal: AbortSignal) => Promise<unknown> }[] = [
  { name: 'chat', call: (c, s) => c.chat({ messages: [{ role: 'user', content: 'hi' }] }, () => {}, s) },
  { name: 'modelDownload', call: (c, s) => c.modelDownload('llama3.2:1b', () => {}, s) },
  { name: 'installOllamaRuntime', call: (c, s) => c.installOllamaRuntime(() => {}, s) },
  { name: 'createBugReport', call: (c, s) => c.createBugReport({}, s) },
  { name: 'submitFeedback', call: (c, s) => c.submitFeedback({ kind: 'feedback', category: 'ui', message: 'm' }, s) },
  { name: 'saveChats', call: (c, s) => c.saveChats(tree, { signal: s }) },
];

const clients: [string, (answer: ScriptedAnswer) => Client][] = [
  ['HttpBridgeClient', httpClient],
  ['FakeBridgeClient', () => new FakeBridgeClient()],
];

describe.each(clients)('%s', (_label, make) => {
  it.each(answers)('$name answers the wire shape', async ({ call, engine: answer, shape }) => {
    const result = await call(make(answer));
    if (shape === undefined) expect(result).toBeUndefined();
    else expect(result).toMatchObject(shape as object);
  });

  it.each(errors)('$name fails with its kind and status', async ({ call, engine: answer, kind, message, status }) => {
    const failure = await call(make(answer)).then(
      () => undefined,
      (err: unknown) => err,
    );
    expect(failure).toBeInstanceOf(kind);
    expect(failure).toMatchObject({ message, status });
  });

  it.each(aborts)('$name fails with an AbortError when its signal fired', async ({ call }) => {
    await expect(call(make(jsonResponse({})), aborted())).rejects.toMatchObject({ name: 'AbortError' });
  });
});

function operationNames(client: object): string[] {
  return Object.entries(client)
    .filter(([, value]) => typeof value === 'function')
    .map(([name]) => name)
    .sort();
}

describe('FakeBridgeClient', () => {
  it('offers exactly the 160 operations of the HTTP client', () => {
    const http = operationNames(
      new HttpBridgeClient({ base: TEST_BASE, fetch: createRecordingFetch().fetch }, async () => laterSurfaces),
    );
    expect(http).toHaveLength(160);
    expect(operationNames(new FakeBridgeClient())).toEqual(http);
  });
});
