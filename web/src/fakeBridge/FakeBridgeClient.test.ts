import { afterEach, describe, expect, it, vi } from 'vitest';
import type { StreamEvent } from '../api/streams/events';
import { FakeBridgeClient } from './FakeBridgeClient';
import { NO_SYSTEMS_NOTICE } from './builtinData';
import { candidateAddress } from './connectScripts';
import { buildDemoOverrides } from './showcase/demoShowcase';

afterEach(() => {
  vi.useRealTimers();
});

describe('copies', () => {
  it('answers can be changed without changing the demo', async () => {
    const client = new FakeBridgeClient({ readiness: { overall: 'ready', message: 'm', checks: [] } });
    (await client.getSettings()).providers.length = 0;
    (await client.getChats()).workspaces.length = 0;
    (await client.probeReadiness()).checks.push({ id: 'x', label: 'x', status: 'error', message: 'x' });
    (await client.listPKCS11Tokens('/lib/p11.so')).tokens?.pop();
    expect((await client.getSettings()).providers).toHaveLength(1);
    expect((await client.getChats()).workspaces).toHaveLength(1);
    expect((await client.probeReadiness()).checks).toEqual([]);
    expect((await client.listPKCS11Tokens('/lib/p11.so')).tokens).toHaveLength(1);
  });

  it('what a caller hands in is copied too', async () => {
    const client = new FakeBridgeClient();
    const tree = await client.getChats();
    await client.saveChats(tree);
    tree.workspaces[0].name = 'changed';
    expect((await client.getChats()).workspaces[0].name).toBe('Workspace');
  });
});

describe('the stored chat tree', () => {
  it('is encoded once for every read until a save stores another', async () => {
    const client = new FakeBridgeClient();
    const encode = vi.spyOn(JSON, 'stringify');
    const { body, tree } = await client.getChatsBody();
    expect(await client.getChatsBodyIfChanged(body)).toBeUndefined();
    expect(await client.getChatsBodyIfChanged(new Blob([await body.text()]))).toBeUndefined();
    expect((await client.getChatsBody()).body).toBe(body);
    expect(encode).toHaveBeenCalledTimes(1);

    tree.workspaces[0].name = 'renamed';
    await client.saveChats(tree);
    const changed = await client.getChatsBodyIfChanged(body);
    expect(encode).toHaveBeenCalledTimes(2);
    encode.mockRestore();
    expect(changed?.tree.workspaces[0].name).toBe('renamed');
    expect(await changed?.body.text()).toBe(JSON.stringify(tree));
  });
});

describe('engine state', () => {
  it.each([
    ['ready', 'ready', 'Engine ready'],
    ['cold', 'ready', 'Engine ready'],
    ['stopped', 'error', 'Quarn is stopped.'],
    ['unavailable', 'error', 'Quarn is unavailable.'],
  ] as const)('readiness of an engine %s is %s', async (engineState, overall, message) => {
    const readiness = await new FakeBridgeClient({ engineState }).probeReadiness();
    expect(readiness).toMatchObject({ overall, message });
    expect(readiness.checks.map((c) => c.id)).toEqual(['tov', 'sap', 'llm']);
  });

  it('setState changes the state everywhere and tells the subscribers', async () => {
    const client = new FakeBridgeClient();
    const events: StreamEvent[] = [];
    const end = client.subscribe((e) => events.push(e));
    client.setState('restarting');
    expect(events).toEqual([
      { kind: 'state', state: { state: 'restarting', personaId: 'read-write', workspaceId: 'ws-test' } },
    ]);
    expect((await client.getState()).engine.state).toBe('restarting');
    expect((await client.probeReadiness()).checks[1].message).toBe('SAP check skipped because Quarn is unavailable.');
    end();
    client.emit({ kind: 'shutdown', shutdown: true });
    expect(events).toHaveLength(1);
  });

  it('records persona switches, calls and shutdown', async () => {
    const callError = new Error('engine down');
    const client = new FakeBridgeClient();
    await client.setPersona('read');
    await client.shutdown();
    const answer = await client.call({ requestId: 'req-0123456789ab', scope: 'code', tool: 'GetClass' });
    expect(answer.result).toMatchObject({
      RequestID: 'req-0123456789ab',
      Tool: 'GetClass',
      Content: 'ZCL_DEMO_CLASS definition',
    });
    expect(client).toMatchObject({ switchedPersona: 'read', shutdownCalled: true });
    expect(client.calls).toHaveLength(1);
    await expect(new FakeBridgeClient({ callError }).call(client.calls[0])).rejects.toBe(callError);
  });
});

describe('SAP systems', () => {
  it.each([
    ['absent', undefined, 2, undefined],
    ['explicitly empty', [], 0, NO_SYSTEMS_NOTICE],
    ['given', [{ sid: 'SBX' }], 1, undefined],
  ])('a landscape option %s', async (_label, systems, count, notice) => {
    const answer = await new FakeBridgeClient({ systems }).getSystems();
    expect(answer.systems).toHaveLength(count);
    expect(answer.notice).toBe(notice);
  });

  it('narrates a connect with a run id and answers with the engine', async () => {
    const client = new FakeBridgeClient();
    const phases: string[] = [];
    client.subscribe((e) => phases.push(e.kind === 'connect-progress' ? e.connectProgress.phase : ''));
    const result = await client.connectSystem({ runId: 'run-1', clientCertPIN: '1234' });
    expect(result).toEqual({ ok: true, engine: { state: 'ready', personaId: 'read-write', workspaceId: 'ws-test' } });
    expect(phases).toHaveLength(8);
    expect(phases.at(-1)).toBe('connect.done');
    expect(client.lastConnectProgressRun).toEqual({ runId: 'run-1', kind: 'connect' });

    await client.connectDiscoveredSystem({ sid: 'DEV', runId: 'run-2' });
    expect(phases).toHaveLength(16);
    expect(client.lastConnectOptions).toEqual({});
    await client.connectSystem();
    expect(phases).toHaveLength(16);
  });

  it('keeps narrating past a throwing subscriber, and a PIN stays out of the console and the log ring', async () => {
    const client = new FakeBridgeClient();
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    const phases: string[] = [];
    client.subscribe(() => {
      throw new Error('broken view');
    });
    client.subscribe((e) => phases.push(e.kind === 'connect-progress' ? e.connectProgress.phase : ''));
    const result = await client.connectSystem({ runId: 'run-1', clientCertPIN: '8642' });
    expect(result.ok).toBe(true);
    expect(phases).toHaveLength(8);
    expect(logged).toHaveBeenCalledTimes(8);
    expect(JSON.stringify(logged.mock.calls, (_, v) => (v instanceof Error ? v.message : v))).not.toContain('8642');
    expect(JSON.stringify(await client.getLogs())).not.toContain('8642');
  });

  it('fails a connect softly with the connect error', async () => {
    expect(await new FakeBridgeClient({ connectError: 'wrong PIN' }).connectSystem()).toEqual({
      ok: false,
      error: 'wrong PIN',
    });
  });

  it('resolves an endpoint with its narration', async () => {
    const client = new FakeBridgeClient();
    const events: StreamEvent[] = [];
    client.subscribe((e) => events.push(e));
    const result = await client.resolveSystemURL({ host: 'sap-dev.example.com', sysnr: '1', runId: 'run-3' });
    expect(result).toMatchObject({
      ok: true,
      resolvedUrl: 'https://sap-dev.example.com:44301',
      validated: true,
      resolution: 'well-known',
      version: '7.58',
      routerUsed: '',
    });
    expect(events.map((e) => (e.kind === 'connect-progress' ? e.connectProgress.status : e.kind))).toEqual([
      'start',
      'start',
      'done',
      'done',
    ]);
    expect(events.every((e) => e.kind === 'connect-progress' && e.connectProgress.runId === 'run-3')).toBe(true);
  });

  it.each([
    [{ url: ' https://typed.example.com:8443 ' }, 'https://typed.example.com:8443'],
    [{ host: 'HTTPS://sap.example.com' }, 'https://sap.example.com'],
    [{ host: 'sap.example.com:8000' }, 'https://sap.example.com:8000'],
    [{ host: 'sap.example.com' }, 'https://sap.example.com:44300'],
    [{ host: 'sap.example.com', sysnr: '7' }, 'https://sap.example.com:44307'],
    [{}, ''],
  ])('the candidate address of %j is %s', (req, expected) => {
    expect(candidateAddress(req)).toBe(expected);
  });

  it('reports connectivity per saved system', async () => {
    const client = new FakeBridgeClient({ systemStatuses: { 'sys-qa': false } });
    expect(await client.getSystemsStatus()).toEqual([
      { systemId: 'sys-dev', connected: true },
      { systemId: 'sys-qa', connected: false },
    ]);
  });

  it('installs the helper package, skipping the git service on request', async () => {
    const client = new FakeBridgeClient();
    const result = await client.installZadtTov({ systemId: 'sys-dev', skipGitService: true });
    expect(result).toMatchObject({ ok: true, package: '$ZADT_TOV', skipped: ['ZCL_TOV_GIT_SERVICE'], failed: [] });
    expect(result.postDeploySteps?.split('\n')).toHaveLength(6);
    expect(client.lastZadtInstallRequest).toEqual({ systemId: 'sys-dev', skipGitService: true });
    await expect(
      new FakeBridgeClient({ zadtTov: { installError: 'no authority' } }).installZadtTov({ systemId: 's' }),
    ).rejects.toThrow('no authority');
  });
});

describe('smart cards', () => {
  it.each([
    ['  ', {}, { ok: false, error: 'PKCS#11 module path is required' }],
    ['/lib/p11.so', { pkcs11Error: 'no reader' }, { ok: false, error: 'no reader' }],
    ['/lib/p11.so', {}, { ok: true, tokens: [{ slot: 1, label: 'ZDEMO Token', serial: 'SERIAL-EXAMPLE' }] }],
  ])('listing tokens of %j', async (module, options, expected) => {
    expect(await new FakeBridgeClient(options).listPKCS11Tokens(module)).toMatchObject(expected);
  });

  it('detects the configured driver only', async () => {
    expect(await new FakeBridgeClient().detectPKCS11Module()).toEqual({ found: false, module: '', source: '' });
    expect(await new FakeBridgeClient({ pkcs11Module: '/opt/p11.so' }).detectPKCS11Module()).toEqual({
      found: true,
      module: '/opt/p11.so',
      source: 'opensc',
    });
  });
});

describe('local models', () => {
  it.each([
    ['', undefined],
    ['https://api.openai.com/v1', 'gpt-4o-mini'],
    ['http://LOCALHOST:11434/v1', 'mistral:7b'],
    ['http://127.0.0.1:1234', 'mistral:7b'],
    ['https://notopenai.com.example.com', 'demo-model-a'],
  ])('listing the models of %j', async (baseUrl, first) => {
    const result = await new FakeBridgeClient().listModels({ baseUrl, model: '' });
    expect(result.ok).toBe(baseUrl !== '');
    expect(result.models?.[0]).toBe(first);
  });

  it('downloads with progress, then lists the model; delete removes it', async () => {
    const client = new FakeBridgeClient();
    const percents: (number | undefined)[] = [];
    await client.modelDownload('llama3.2:1b', (p) => percents.push(p.percent));
    expect(percents).toEqual([25, 75, 100]);
    expect((await client.modelsInstalled()).models).toEqual([{ name: 'llama3.2:1b' }]);
    await client.modelDelete('llama3.2:1b');
    expect((await client.modelsInstalled()).models).toEqual([]);
  });

  it('an abort during a download stops it before the next frame', async () => {
    const client = new FakeBridgeClient();
    const controller = new AbortController();
    const download = client.modelDownload('m', () => controller.abort(), controller.signal);
    await expect(download).rejects.toMatchObject({ name: 'AbortError', message: 'aborted' });
    expect((await client.modelsInstalled()).models).toEqual([]);
  });

  it('installs the runtime and reports its version', async () => {
    const client = new FakeBridgeClient();
    expect(await client.ollamaRuntimeState()).toEqual({ ok: true, available: true, installed: false });
    const stages: (string | undefined)[] = [];
    await client.installOllamaRuntime((p) => stages.push(p.stage));
    expect(stages).toEqual(['download', 'verify', 'extract', 'done']);
    expect(await client.ollamaRuntimeState()).toMatchObject({ installed: true, version: 'v0.31.1' });
    await client.uninstallOllamaRuntime();
    expect((await client.ollamaRuntimeState()).installed).toBe(false);
  });

  it.each([
    ['modelDownload', { modelDownloadError: 'disk full' }, (c: FakeBridgeClient) => c.modelDownload('m', () => {})],
    ['modelDelete', { modelDeleteError: 'busy' }, (c: FakeBridgeClient) => c.modelDelete('m')],
    [
      'installOllamaRuntime',
      { runtimeInstallError: 'offline' },
      (c: FakeBridgeClient) => c.installOllamaRuntime(() => {}),
    ],
    ['setActiveLocalLlm', { setActiveLocalLlmError: 'not an llm' }, (c: FakeBridgeClient) => c.setActiveLocalLlm('m')],
  ])('%s fails with the injected message', async (_name, options, call) => {
    const message = Object.values(options)[0];
    await expect(call(new FakeBridgeClient(options))).rejects.toThrow(message);
  });

  it('remembers the local model selection', async () => {
    const client = new FakeBridgeClient();
    await client.setActiveLocalLlm('llama3.2:1b');
    expect(client.getActiveLocalLlmRef()).toBe('llama3.2:1b');
  });

  it.each<[string, (c: FakeBridgeClient) => Promise<void>, Record<string, unknown>]>([
    [
      'the local model selection',
      (c) => c.setActiveLocalLlm('llama3.2:1b'),
      { localLlm: { activeModelRef: 'llama3.2:1b' } },
    ],
    ['the persona switch', (c) => c.setPersona('architect'), { personaId: 'architect' }],
  ])('keeps %s in its settings document, as the engine does', async (_what, call, kept) => {
    const client = new FakeBridgeClient();
    await call(client);
    expect(await client.getSettings()).toMatchObject(kept);
  });
});

describe('catalogs', () => {
  it('groups skills by domain and agents by category in order of first appearance', async () => {
    const client = new FakeBridgeClient();
    const skills = await client.getSkills();
    expect(skills.domains).toEqual(['Architecture', 'Development', 'Runtime Intelligence', 'Data Intelligence']);
    expect(skills.byDomain.Development.map((s) => s.id)).toEqual(['abap-code-review']);
    const agents = await client.getAgents();
    expect(agents.agents).toHaveLength(6);
    expect(agents.categories[0]).toBe('Runtime Intelligence');
    expect(await client.getRecommendStatus()).toMatchObject({ ready: true, indexed: 10, skills: 4, agents: 6 });
  });

  it('empty catalogs stay empty', async () => {
    const client = new FakeBridgeClient({ skills: [], agents: [] });
    expect(await client.getSkills()).toEqual({ skills: [], domains: [], byDomain: {} });
    expect((await client.getAgents()).agents).toEqual([]);
  });
});

describe('document library', () => {
  it('lists the two demo documents, finds the glossary and counts their chunks', async () => {
    const client = new FakeBridgeClient();
    const list = await client.doclibList();
    expect(list.map((doc) => [doc.name, doc.chunks, doc.status])).toEqual([
      ['glossary.md', 3, 'ready'],
      ['architecture-review.pdf', 12, 'ready'],
    ]);
    expect(list[0].ingestedAt - list[1].ingestedAt).toBe(1000);
    expect((await client.doclibGet('unknown')).id).toBe('doc_demo1');
    expect(await client.doclibSearch('pricing')).toEqual([
      expect.objectContaining({ docId: 'doc_demo1', title: 'glossary.md (1)', body: '…pricing…', distance: 0.2 }),
    ]);
    expect(await client.doclibStatus()).toMatchObject({ documents: 2, chunks: 15, staleChunks: 0 });
  });
});

describe('connectors', () => {
  it('lists the four built-in connectors, all ready, unless the options give a list', async () => {
    const builtIn = await new FakeBridgeClient().connectorsList();
    expect(builtIn.map((c) => [c.name, c.kind, c.type, c.enabled && c.ready])).toEqual([
      ['Client Jira', 'native', 'jira', true],
      ['Custom MCP', 'mcp', 'mcp-stdio', true],
      ['Remote A2A Agent', 'a2a', 'a2a', true],
      ['Shared Specs', 'native', 'gdrive', true],
    ]);
    expect(await new FakeBridgeClient({ connectors: { list: [] } }).connectorsList()).toEqual([]);
  });
});

describe('log ring', () => {
  it('keeps the newest 1,000 entries and filters before the limit', async () => {
    const client = new FakeBridgeClient();
    for (let i = 0; i < 1005; i++) client.pushLog({ msg: `m${i}`, ts: i, level: i % 2 ? 'warn' : 'nonsense' });
    const all = await client.getLogs();
    expect(all).toMatchObject({ count: 1000, capacity: 1000, dropped: 0 });
    expect(all.entries[0]).toMatchObject({ id: 'be-fake-6', msg: 'm5', src: 'backend', level: 'warn' });
    const warnings = await client.getLogs({ level: 'warn', limit: 5 });
    expect(warnings.entries.map((e) => e.msg)).toEqual(['m995', 'm997', 'm999', 'm1001', 'm1003']);
    expect(warnings.level).toBe('warn');
    expect((await client.getLogs({ level: 'info', since: 1000 })).entries.map((e) => e.msg)).toEqual([
      'm1002',
      'm1004',
    ]);
  });

  it('streams the history once, then every new entry, until ended', async () => {
    const client = new FakeBridgeClient();
    client.pushLog({ msg: 'before' });
    const history: string[][] = [];
    const live: string[] = [];
    const end = client.streamLogs(
      (e) => live.push(e.msg),
      (entries) => history.push(entries.map((e) => e.msg)),
    );
    client.pushLog({ msg: 'engine' });
    await client.postLogs([{ id: 'fe-1', ts: 1, level: 'error', src: 'backend', msg: 'page' }]);
    end();
    client.pushLog({ msg: 'after' });
    expect(history).toEqual([['before']]);
    expect(live).toEqual(['engine', 'page']);
    expect((await client.getLogs({ src: 'frontend' })).entries).toEqual([
      { id: 'fe-1', ts: 1, level: 'error', src: 'frontend', msg: 'page' },
    ]);
  });

  it('a throwing log subscriber is reported, and the others and the push go on', async () => {
    const client = new FakeBridgeClient();
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    const broken = () => {
      throw new Error('broken log view');
    };
    client.streamLogs(broken, broken);
    const live: string[] = [];
    client.streamLogs((e) => live.push(e.msg));
    client.pushLog({ msg: 'engine' });
    await client.postLogs([{ id: 'fe-1', ts: 1, level: 'info', src: 'frontend', msg: 'page' }]);
    expect(live).toEqual(['engine', 'page']);
    expect(logged).toHaveBeenCalledTimes(3);
  });

  it('puts the ring into the bug report with its counts', async () => {
    const client = new FakeBridgeClient({
      workspace: { id: 'ws-x', systems: [{ sid: 'DEV', client: '100', folder: 'f', credential: 'c' }] },
    });
    client.pushLog({ msg: 'a', level: 'error', count: 3 });
    client.pushLog({ msg: 'b', level: 'warn' });
    client.pushLog({ msg: 'c', level: 'info' });
    const report = await client.createBugReport({ summary: 'broken', limit: 2 });
    expect(report.logs.map((e) => e.msg)).toEqual(['b', 'c']);
    expect(report.stats).toEqual({
      totalLogs: 3,
      includedLogs: 2,
      droppedLogs: 0,
      errorCount: 0,
      warnCount: 1,
      redactionCount: 0,
    });
    expect(report.engine).toMatchObject({ workspaceId: 'ws-x', connectedSystemCount: 1, sidecarBinary: 'tov' });
    expect(report.summary).toEqual({ summary: 'broken' });
    expect((await client.createBugReport({})).stats).toMatchObject({ errorCount: 3, warnCount: 1 });
  });

  it('gives the fixed login-log tail', async () => {
    const log = await new FakeBridgeClient().getLoginLog();
    expect(log.tail.split('\n')).toHaveLength(8);
    expect(log.sizeBytes).toBe(log.tail.length);
    expect(log.tail).toContain('diagnosis class=wrong-pin hint="PIN rejected by card (retry counter visible)"');
  });
});

describe('hosted sign-in and feedback', () => {
  it('has sign-in off and saves feedback locally', async () => {
    const client = new FakeBridgeClient();
    expect(await client.profileCapabilities()).toEqual({ firebase: { enabled: false }, feedback: { cloud: false } });
    expect((await client.profileSync('token')).identity).toMatchObject({
      uid: 'demo-uid',
      displayName: 'Demo User',
      photoURL: '',
    });
    expect(await client.submitFeedback({ kind: 'feedback', category: 'ui', message: 'm' })).toMatchObject({
      delivered: false,
      localPath: '/demo/.local/feedback/fb-demo-1.json',
    });
    const error = new Error('sign-in failed');
    await expect(new FakeBridgeClient({ profile: { error } }).profileSync('t')).rejects.toBe(error);
  });

  it('reports both coding agents available', async () => {
    expect(await new FakeBridgeClient().getImplementerStatus()).toEqual([
      { name: 'opencode', available: true },
      { name: 'pi', available: true },
    ]);
  });
});

it('answers a fit-gap analysis for the first requirement line', async () => {
  const result = await new FakeBridgeClient().agentFitGap({ requirementsRaw: '\n  Approve POs over 10k \nsecond' });
  expect(result.report.requirements[0]).toMatchObject({ id: 'REQ-001', text: 'Approve POs over 10k' });
  expect(result.report).toMatchObject({ runId: 'RUN-EXAMPLE', scope: 'default' });
  expect(result.report.fitGapMatrix[0]).toMatchObject({ id: 'FG-001', classification: 'Unclear' });
});

it('derives the knowledge-base state from the twin it holds', async () => {
  const baseline = await new FakeBridgeClient().kbState('$ZDEMO');
  expect(baseline).toMatchObject({ ready: true, scope: '$ZDEMO', counts: { objects: 3, edges: 2, config: 1 } });
  expect(baseline.lastRun).toMatchObject({ runId: 'run-seed', added: 3, startedAt: '2026-07-04T09:00:00Z' });
  const showcase = new FakeBridgeClient(buildDemoOverrides());
  expect((await showcase.kbState('$ZDEMO')).counts).toEqual({ objects: 7, edges: 6, config: 4 });
  expect(await showcase.kbDocs('$ZDEMO')).toHaveLength(6);
  expect(await showcase.kbDoc('$ZDEMO', 'module-handbook-sd.md')).toEqual({
    kind: 'moduleHandbook',
    name: 'module-handbook-sd.md',
    content: '# module-handbook-sd.md\n\nDemo documentation rendered from the $ZDEMO Mind.',
  });
  const fixed = new FakeBridgeClient({ kb: { state: { ...baseline, ready: false } } });
  expect((await fixed.kbState('$ZDEMO')).ready).toBe(false);
  expect(await fixed.kbSync({ scope: '$ZDEMO' })).toMatchObject({ ready: true, counts: { objects: 3 } });
});

describe('knowledge-base queries and sync', () => {
  const showcase = () => new FakeBridgeClient(buildDemoOverrides());
  const names = (entities: { id: string }[]) => entities.map((e) => e.id.slice(e.id.lastIndexOf('/') + 1));

  it.each([
    [{ kind: 'entity' as const }, 11],
    [{ kind: 'entity' as const, objectType: 'CLAS' }, 4],
    [{ kind: 'entity' as const, entityType: 'ConfigNode', table: 'TVARVC' }, 2],
    [{ kind: 'entity' as const, package: '$NONE' }, 0],
    [{ kind: 'configForObject' as const, entityId: 'okf:obj/ZCL_SD_PRICING' }, 4],
  ])('answers %o with %i entities and echoes the kind', async (query, count) => {
    const answer = await showcase().kbQuery({ scope: '$ZDEMO', ...query });
    expect(answer.kind).toBe(query.kind);
    expect(answer.entities).toHaveLength(count);
  });

  it('names three other ABAP objects as where-used', async () => {
    const { entities } = await showcase().kbQuery({
      scope: '$ZDEMO',
      kind: 'whereUsed',
      entityId: 'okf:obj/ZCL_SD_PRICING',
    });
    expect(names(entities)).toEqual(['ZCL_SD_ORDER', 'ZCL_MM_PURCHASE', 'ZCL_FI_RECON']);
  });

  it('adds one result per requested system to a sync', async () => {
    const client = showcase();
    expect((await client.kbSync({ scope: 'Z*' })).systems).toBeUndefined();
    const state = await client.kbSync({ scope: 'Z*', systemIds: ['sys-dev', 'sys-qa'] });
    expect(state.systems).toEqual(
      ['sys-dev', 'sys-qa'].map((systemId) => ({
        systemId,
        client: '100',
        success: true,
        state: { ready: true, scope: 'Z*', systemId, client: '100', counts: { objects: 7, edges: 6, config: 4 } },
      })),
    );
  });

  it('answers one generated agent for any scope', async () => {
    expect(await new FakeBridgeClient().kbAgents('$ZDEMO')).toEqual({
      scope: '$ZDEMO',
      ready: true,
      generatedAt: '2026-07-13T12:00:00Z',
      scopeIds: ['zdemo-pricing'],
      agents: [{ scopeId: 'zdemo-pricing', tools: ['GetClass', 'GrepObjects'], hasSkill: true }],
    });
  });
});

describe('dashboards', () => {
  it('lists the showcase dashboards newest first, without their pages', async () => {
    const client = new FakeBridgeClient();
    const { dashboards } = await client.listDashboards();
    expect(dashboards.map((d) => d.id)).toEqual(['dash-sales', 'dash-auth']);
    expect(dashboards[0]).not.toHaveProperty('html');
    expect((await client.getDashboardHTML('dash-auth')).html).toContain('3 critical transactions, 1 SOD conflict.');
    expect(await client.getDashboardHTML('nope')).toEqual({ id: 'nope', name: 'Dashboard', html: '' });
  });

  it('updates keep what an empty field would blank, creates get a new id, deletes forget', async () => {
    const client = new FakeBridgeClient();
    const updated = await client.saveDashboard({ id: 'dash-auth', name: 'Access', description: '' });
    expect(updated).toMatchObject({ name: 'Access', description: 'Critical transactions + SOD flags across roles.' });
    expect((await client.listDashboards()).dashboards[0].id).toBe('dash-auth');
    await expect(client.saveDashboard({ id: 'dash-x', name: 'X' })).rejects.toThrow('unknown dashboard dash-x');
    const created = await client.saveDashboard({ name: 'New', html: '<p>n</p>' });
    expect(created.id).toMatch(/^dash-[0-9a-f]{6}$/);
    expect((await client.getDashboardHTML(created.id)).html).toBe('<p>n</p>');
    await client.deleteDashboard(created.id);
    await client.deleteDashboard('unknown');
    expect((await client.listDashboards()).dashboards).toHaveLength(2);
  });
});
