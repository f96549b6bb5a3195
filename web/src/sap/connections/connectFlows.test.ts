import { describe, expect, it, vi } from 'vitest';
import {
  TransportError,
  type ConnectResult,
  type FileSettings,
  type PKCS11TokensResult,
  type SAPSystem,
} from '../../api';
import { SAP_CONNECT_CLOUD_BROWSER_GUIDANCE, SAP_CONNECT_TRANSPORT_GUIDANCE } from '../model/systems';
import { browserLogin, connectCloudDraft, connectFromRow, connectSAPGuiDraft, type ConnectDeps } from './connectFlows';

const STORED: SAPSystem = {
  id: 'sys-a',
  name: 'A',
  url: 'https://a:44300',
  client: '100',
  user: 'ME',
  credentialRef: 'ref-a',
};
const DOC: FileSettings = {
  providers: [],
  sap: { systems: [STORED, { id: 'sys-b', name: 'B' }], activeId: 'sys-b' },
  chat: { autoSkill: false },
};
const KEY = JSON.stringify({
  uaa: { url: 'https://uaa', clientid: 'c', clientsecret: 's' },
  endpoints: { abap: 'https://trial.abap' },
  systemid: 'TRL',
});

interface Stub {
  connect?: ConnectResult | Error;
  save?: Error;
  tokens?: PKCS11TokensResult;
}

function deps(stub: Stub = {}) {
  const saved: FileSettings[] = [];
  const answers: FileSettings[] = [];
  const client = {
    connectSystem: vi.fn(async () => {
      if (stub.connect instanceof Error) throw stub.connect;
      return stub.connect ?? { ok: true };
    }),
    connectDiscoveredSystem: vi.fn(async () => (stub.connect as ConnectResult) ?? { ok: true }),
    listPKCS11Tokens: vi.fn(async () => stub.tokens ?? { ok: true, tokens: [{ slot: 1, label: 'CARD' }] }),
  };
  const progress = { begin: vi.fn(), step: vi.fn(), end: vi.fn() };
  const d = {
    client,
    progress,
    // The store writes the edited working copy; the engine masks the password on the way back.
    save: vi.fn(async (edit: (working: FileSettings) => FileSettings) => {
      if (stub.save) throw stub.save;
      const doc = edit(DOC);
      saved.push(doc);
      const answer = {
        ...doc,
        sap: { ...doc.sap!, systems: doc.sap!.systems.map((s) => ({ ...s, password: s.password ? '••••' : '' })) },
      };
      answers.push(answer);
      return answer;
    }),
    changeOnEngine: vi.fn((operation: () => Promise<unknown>) => operation()) as ConnectDeps['changeOnEngine'],
    engineDocument: vi.fn(() => DOC),
    onSaved: vi.fn(),
    onConnected: vi.fn(),
  } satisfies ConnectDeps;
  return { d, client, progress, saved, answers };
}

const runIdOf = (progress: ReturnType<typeof deps>['progress']) => progress.begin.mock.calls[0][0] as string;

describe('connect of an SAP GUI row', () => {
  it('sends nothing while required input is missing', async () => {
    const { d, client, progress } = deps();
    const out = await connectSAPGuiDraft(d, { ...STORED, password: '' }, '');
    expect(out.result).toEqual({
      ok: false,
      message: 'Password is required for password authentication.',
      systemId: 'sys-a',
    });
    expect(d.save).not.toHaveBeenCalled();
    expect(client.connectSystem).not.toHaveBeenCalled();
    expect(progress.begin).not.toHaveBeenCalled();
  });

  it('saves the whole working copy with the row laid over the stored one, then connects with the run id', async () => {
    const { d, client, progress, saved, answers } = deps();
    const out = await connectSAPGuiDraft(d, { ...STORED, user: ' YOU ', password: 'pw' }, '');
    expect(saved[0].chat).toEqual({ autoSkill: false });
    expect(saved[0].sap?.activeId).toBe('sys-a');
    expect(saved[0].sap?.systems[0]).toMatchObject({ user: 'YOU', password: 'pw', credentialRef: 'ref-a' });
    const runId = runIdOf(progress);
    expect(progress.begin).toHaveBeenCalledWith(runId, 'Connecting to A');
    expect(progress.step).toHaveBeenCalledWith('Saving the system row', 'https://a:44300');
    expect(client.connectSystem).toHaveBeenCalledWith({ runId });
    expect(progress.end.mock.calls).toEqual([[{ runId }]]);
    expect(out.result).toEqual({ ok: true, message: 'Connected', systemId: 'sys-a' });
    expect(out.load?.password).toBe('••••');
    expect(d.onSaved).toHaveBeenCalledWith(answers[0]);
    expect(d.onConnected).toHaveBeenCalled();
  });

  it.each<[ConnectResult, string, string | undefined]>([
    [{ ok: false, transport: true, error: 'Could not reach' }, SAP_CONNECT_TRANSPORT_GUIDANCE, undefined],
    [{ ok: false, error: 'wrong PIN', diagClass: 'wrong-pin', iterations: 3 }, 'wrong PIN', 'wrong-pin'],
    [{ ok: false }, 'connect failed', undefined],
  ])('a refusal %j ends its run with the engine error', async (answer, message, diagClass) => {
    const { d, progress } = deps({ connect: answer });
    const out = await connectSAPGuiDraft(d, { ...STORED, password: 'pw' }, '');
    expect(out.result).toMatchObject({ ok: false, message });
    expect(out.result.diagClass).toBe(diagClass);
    expect(progress.end.mock.calls).toEqual([[{ runId: runIdOf(progress), error: answer.error || 'Connect failed' }]]);
    expect(d.onConnected).not.toHaveBeenCalled();
  });

  it('an unreachable engine on save shows the transport guidance and sends no connect', async () => {
    const { d, client, progress } = deps({ save: new TransportError() });
    const out = await connectSAPGuiDraft(d, { ...STORED, password: 'pw' }, '');
    expect(out.result.message).toBe(SAP_CONNECT_TRANSPORT_GUIDANCE);
    expect(out.pinSent).toBe(false);
    expect(client.connectSystem).not.toHaveBeenCalled();
    expect(progress.end).toHaveBeenCalledTimes(1);
  });

  const token: SAPSystem = {
    ...STORED,
    user: '',
    authMethod: 'clientcert',
    clientCertSource: 'pkcs11',
    clientCertPKCS11Module: '/lib/opensc.so',
    clientCertPKCS11TokenLabel: 'CARD',
  };

  it('checks the token first and sends the trimmed PIN once it is visible', async () => {
    const { d, client, progress } = deps();
    const out = await connectSAPGuiDraft(d, token, ' 1234 ');
    expect(progress.step).toHaveBeenCalledWith('Checking the smart-card tokens', '/lib/opensc.so');
    expect(client.connectSystem).toHaveBeenCalledWith({ runId: runIdOf(progress), clientCertPIN: '1234' });
    expect(out.pinSent).toBe(true);
  });

  it('a hidden token label writes nothing and connects nothing', async () => {
    const { d, client, progress } = deps({ tokens: { ok: true, tokens: [{ slot: 1, label: 'OTHER', serial: 'S' }] } });
    const out = await connectSAPGuiDraft(d, token, '1234');
    const message =
      'PKCS#11 token label "CARD" is not visible. Use Discover token labels and select one of the visible labels.';
    expect(out.result.message).toBe(message);
    expect(out.tokenCheck?.tokens).toEqual([{ slot: 1, label: 'OTHER', serial: 'S' }]);
    expect(d.save).not.toHaveBeenCalled();
    expect(client.connectSystem).not.toHaveBeenCalled();
    expect(progress.end.mock.calls).toEqual([[{ runId: runIdOf(progress), error: message }]]);
  });

  it('a Secure Login Client module is not enumerated before the connect', async () => {
    const { d, client } = deps();
    await connectSAPGuiDraft(d, { ...token, clientCertPKCS11Module: 'C:\\SAP\\SBUSPKCS11.DLL' }, '');
    expect(client.listPKCS11Tokens).not.toHaveBeenCalled();
    expect(client.connectSystem).toHaveBeenCalled();
  });
});

describe('connect of an ABAP Cloud row', () => {
  const cloud: SAPSystem = { id: 'sys-c', kind: 'abap-cloud', serviceKey: KEY };

  it.each([
    [{ ...cloud, serviceKey: '••••' }, 'A service key is required for ABAP Cloud.'],
    [
      { ...cloud, serviceKey: '{"uaa":{}}' },
      'Service key is missing required fields (uaa.url, uaa.clientid, uaa.clientsecret).',
    ],
  ])('refuses %j without a request', async (draft, message) => {
    const { d, client } = deps();
    expect((await connectCloudDraft(d, draft)).result.message).toBe(message);
    expect(d.save).not.toHaveBeenCalled();
    expect(client.connectSystem).not.toHaveBeenCalled();
  });

  it('names the row after the key and advises the browser login on a 401', async () => {
    const { d, progress, saved } = deps({ connect: { ok: false, error: 'tov: authentication failed (401)' } });
    const out = await connectCloudDraft(d, cloud);
    expect(saved[0].sap?.systems[2]).toMatchObject({ name: 'TRL', url: 'https://trial.abap', kind: 'abap-cloud' });
    expect(progress.begin).toHaveBeenCalledWith(expect.any(String), 'Connecting to TRL');
    expect(out.result.message).toMatch(/^The service-key \(client_credentials\) grant was rejected \(401\)/);
  });

  it('the browser login saves the row for the browser grant without an overlay', async () => {
    const { d, client, progress, saved } = deps({ connect: { ok: false, error: 'timeout' } });
    const out = await browserLogin(d, cloud);
    expect(saved[0].sap?.systems[2].cloudAuthMode).toBe('browser');
    expect(client.connectSystem).toHaveBeenCalledWith();
    expect(progress.begin).not.toHaveBeenCalled();
    expect(out.result.message).toBe(SAP_CONNECT_CLOUD_BROWSER_GUIDANCE);
  });
});

describe('connect from a table row', () => {
  it('asks the engine by name and loads the row it resolved from the stored document', async () => {
    const { d, client, progress } = deps({ connect: { ok: true, systemId: 'sys-b' } });
    const out = await connectFromRow(d, { ...STORED, password: '••••', authMethod: 'spnego' });
    expect(client.connectDiscoveredSystem).toHaveBeenCalledWith({
      sid: 'A',
      user: 'ME',
      password: '••••',
      client: '100',
      language: undefined,
      authMethod: 'spnego',
      runId: runIdOf(progress),
    });
    expect(d.changeOnEngine).toHaveBeenCalledTimes(1);
    expect(d.engineDocument).toHaveBeenCalled();
    expect(out.load?.id).toBe('sys-b');
    expect(out.result).toEqual({ ok: true, message: 'Connected', systemId: 'sys-b' });
  });

  it('a refusal keeps the engine text and its diagnosis', async () => {
    const { d, progress } = deps({
      connect: { ok: false, error: 'no address (409)', diagClass: 'auth-rejected-401', iterations: 2 },
    });
    const out = await connectFromRow(d, STORED);
    expect(out.result).toMatchObject({
      ok: false,
      message: 'no address (409)',
      diagClass: 'auth-rejected-401',
      iterations: 2,
    });
    expect(progress.end).toHaveBeenCalledWith({ runId: runIdOf(progress), error: 'no address (409)' });
  });
});

describe('every connect runs through the shared store, whatever the engine answers', () => {
  const CLOUD = { ...STORED, kind: 'abap-cloud' as const, serviceKey: KEY };
  const flows: [string, (d: ConnectDeps) => Promise<unknown>][] = [
    ['the SAP GUI form', (d) => connectSAPGuiDraft(d, { ...STORED, password: 'pw' }, '')],
    ['the ABAP Cloud form', (d) => connectCloudDraft(d, CLOUD)],
    ['the browser login', (d) => browserLogin(d, CLOUD)],
    ['a table row', (d) => connectFromRow(d, STORED)],
  ];
  const outcomes: [string, Stub][] = [
    ['accepted', { connect: { ok: true } }],
    ['refused', { connect: { ok: false, error: 'logon refused' } }],
    ['unreachable', { connect: { ok: false, transport: true, error: 'down' } }],
    ['failed', { connect: new Error('dropped') }],
  ];
  it.each(flows.flatMap(([flow, run]) => outcomes.map(([outcome, stub]) => [flow, outcome, run, stub] as const)))(
    '%s, %s',
    async (_flow, _outcome, run, stub) => {
      const { d, client } = deps(stub);
      await run(d);
      const connects = client.connectSystem.mock.calls.length + client.connectDiscoveredSystem.mock.calls.length;
      expect(connects).toBe(1);
      expect(d.changeOnEngine).toHaveBeenCalledTimes(1);
    },
  );
});
