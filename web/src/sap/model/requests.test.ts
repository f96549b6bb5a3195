import { describe, expect, it } from 'vitest';
import type { FileSettings, ResolveSystemURLResult, SystemSummary } from '../../api';
import { draftFromPick, editDraft, BLANK_DRAFT, seededResolution, type SettingsDraft } from './draft';
import {
  discoveredConnectRequest,
  leaveSettingsResolve,
  manualConnectOptions,
  manualRow,
  pickResolve,
  withActiveSystem,
  type Credentials,
} from './requests';

const DEV: SystemSummary = {
  sid: 'DEV',
  client: '100',
  endpoint: 'sap-dev.example.com:00',
  url: 'https://sap-dev.example.com:44300',
  router: '/H/gw.example.com/S/3299',
};
const JAVA: SystemSummary = { sid: '', aliases: ['Java box', 'other'], url: 'https://java.example.com:44301' };

const validated = (url: string, extra: Partial<ResolveSystemURLResult> = {}): ResolveSystemURLResult => ({
  ok: true,
  resolvedUrl: url,
  validated: true,
  resolution: 'well-known',
  version: '7.58',
  routerUsed: '',
  ...extra,
});

const creds = (over: Partial<Credentials> = {}): Credentials => ({
  authMethod: 'password',
  user: ' dev ',
  password: 'pw',
  pin: '1234',
  ...over,
});

describe('editDraft', () => {
  it.each<[keyof SettingsDraft, string, Partial<SettingsDraft>]>([
    ['sid', 'dev1', { sid: 'DEV' }],
    ['sysnr', 'a0b12', { sysnr: '01' }],
    ['client', '1x234', { client: '123' }],
    ['language', 'deu', { language: 'DE' }],
  ])('filters %s input %j', (field, value, expected) => {
    expect(editDraft(BLANK_DRAFT, field, value)).toMatchObject(expected);
  });

  it('re-derives the address from host and instance, but incomplete input keeps a typed one', () => {
    const typed = { ...BLANK_DRAFT, url: 'https://wd.example.com:44312' };
    expect(editDraft(typed, 'host', 'appsrv').url).toBe('https://wd.example.com:44312');
    const withHost = editDraft(typed, 'host', 'appsrv');
    expect(editDraft(withHost, 'sysnr', '0').url).toBe('https://wd.example.com:44312');
    expect(editDraft(withHost, 'sysnr', '02').url).toBe('https://appsrv:44302');
  });
});

describe('a pick', () => {
  it('fills the draft from the entry and seeds its unvalidated probe', () => {
    expect(draftFromPick(DEV)).toEqual({
      sid: 'DEV',
      connType: 'custom-app-server',
      host: 'sap-dev.example.com',
      sysnr: '00',
      client: '100',
      language: 'EN',
      router: '/H/gw.example.com/S/3299',
      url: 'https://sap-dev.example.com:44300',
    });
    expect(seededResolution(DEV)).toMatchObject({ validated: false, resolution: 'convention', routerUsed: DEV.router });
    expect(seededResolution({ ...DEV, urlValidated: true })).toMatchObject({
      validated: true,
      resolution: 'well-known',
    });
    expect(seededResolution({ sid: 'GRP' })).toBeNull();
  });

  it('resolves in the background with what the entry holds', () => {
    expect(pickResolve(JAVA, draftFromPick(JAVA))).toEqual({
      title: 'Mapping the SAP endpoint for Java box',
      request: { url: JAVA.url, host: 'java.example.com', sysnr: '01' },
    });
    expect(pickResolve({ sid: 'GRP' }, draftFromPick({ sid: 'GRP' }))).toBeNull();
  });
});

describe('leaving step 2', () => {
  const picked = { mode: 'discovered' as const, picked: DEV, typedURL: false };

  it('does not re-resolve an unedited pick', () => {
    const draft = draftFromPick(DEV);
    expect(leaveSettingsResolve({ ...picked, draft, resolution: seededResolution(DEV) })).toBeNull();
    // Neither after the background resolution adopted the engine's canonical address.
    const canonical = { ...draft, url: 'https://sap-dev.example.com:44300/' };
    expect(leaveSettingsResolve({ ...picked, draft: canonical, resolution: validated(canonical.url) })).toBeNull();
  });

  it('re-resolves a changed address or router of a pick, sending the address', () => {
    const draft = { ...draftFromPick(DEV), url: 'https://wd.example.com:44312' };
    expect(leaveSettingsResolve({ ...picked, draft, resolution: null, typedURL: true })?.request).toEqual({
      url: 'https://wd.example.com:44312',
      host: 'sap-dev.example.com',
      sysnr: '00',
      router: DEV.router,
    });
    const rerouted = { ...draftFromPick(DEV), router: '' };
    expect(
      leaveSettingsResolve({ ...picked, draft: rerouted, resolution: seededResolution(DEV) })?.request,
    ).not.toHaveProperty('router');
  });

  it('leaves a derived manual address for the engine to derive', () => {
    const draft = editDraft(editDraft({ ...BLANK_DRAFT, sid: 'S4H' }, 'host', 's4h.example.com'), 'sysnr', '00');
    expect(leaveSettingsResolve({ mode: 'manual', draft, picked: null, resolution: null, typedURL: false })).toEqual({
      title: 'Mapping the SAP endpoint for S4H',
      request: { host: 's4h.example.com', sysnr: '00' },
    });
    const typed = { ...draft, url: 'https://fiori.example.com' };
    expect(
      leaveSettingsResolve({ mode: 'manual', draft: typed, picked: null, resolution: null, typedURL: true })?.request
        .url,
    ).toBe('https://fiori.example.com');
    expect(
      leaveSettingsResolve({ mode: 'manual', draft: BLANK_DRAFT, picked: null, resolution: null, typedURL: false }),
    ).toBeNull();
  });
});

describe('discoveredConnectRequest', () => {
  it('names a Java entry by alias and sends no URL, router or sid it did not change', () => {
    const draft = { ...draftFromPick(JAVA), sid: 'JV1' };
    expect(discoveredConnectRequest(JAVA, draft, seededResolution(JAVA), creds(), 'r1')).toEqual({
      alias: 'Java box',
      runId: 'r1',
      user: 'dev',
      password: 'pw',
      language: 'EN',
      authMethod: 'password',
    });
  });

  it('sends an address override without the discovered router, with the validated provenance', () => {
    const draft = { ...draftFromPick(DEV), url: ' https://wd.example.com:44312 ' };
    const req = discoveredConnectRequest(
      DEV,
      draft,
      validated('https://wd.example.com:44312', { resolution: 'icf' }),
      creds(),
      'r2',
    );
    expect(req).toMatchObject({
      sid: 'DEV',
      url: 'https://wd.example.com:44312',
      urlResolution: 'icf',
      urlVersion: '7.58',
    });
    expect(req).not.toHaveProperty('router');
    expect(req).not.toHaveProperty('alias');
    const rerouted = discoveredConnectRequest(DEV, { ...draft, router: '/H/other/S/3299' }, null, creds(), 'r2');
    expect(rerouted).toMatchObject({ router: '/H/other/S/3299' });
    expect(rerouted).not.toHaveProperty('urlResolution');
  });

  it('keeps the discovered router without an override', () => {
    expect(discoveredConnectRequest(DEV, draftFromPick(DEV), null, creds(), 'r3')).toMatchObject({
      router: DEV.router,
    });
  });

  it.each<[Credentials['authMethod'], object, string[]]>([
    ['password', { password: 'pw' }, ['clientCertPIN']],
    ['spnego', {}, ['password', 'clientCertPIN']],
    ['clientcert', { clientCertPIN: '1234' }, ['password']],
  ])('with %s sends only its own secret', (authMethod, sent, withheld) => {
    const req = discoveredConnectRequest(DEV, draftFromPick(DEV), null, creds({ authMethod }), 'r4');
    expect(req).toMatchObject({ authMethod, ...sent });
    for (const key of withheld) expect(req).not.toHaveProperty(key);
  });
});

describe('the manual row', () => {
  const draft: SettingsDraft = {
    ...BLANK_DRAFT,
    sid: 'S4H',
    host: 's4h',
    sysnr: '00',
    client: ' 100 ',
    language: '',
    router: ' /H/gw/S/3299 ',
  };

  it('is keyed by sid and address and carries what was typed', () => {
    expect(manualRow(draft, null, false, creds())).toEqual({
      id: 'sys-s4h-https://s4h:44300',
      name: 'S4H',
      url: 'https://s4h:44300',
      client: '100',
      language: 'EN',
      user: 'dev',
      password: 'pw',
      authMethod: 'password',
      router: '/H/gw/S/3299',
      urlResolution: 'convention',
    });
  });

  it.each<[string, ResolveSystemURLResult | null, boolean, object, boolean]>([
    [
      'a direct validated endpoint drops the router',
      validated('https://s4h:44300'),
      false,
      { urlResolution: 'well-known', urlVersion: '7.58' },
      false,
    ],
    [
      'a direct reached endpoint drops the router',
      { ...validated('u'), validated: false, reached: true, resolution: 'convention' },
      false,
      {},
      false,
    ],
    ['a routed probe keeps it', validated('u', { routerUsed: '/H/gw/S/3299' }), false, {}, true],
    [
      'an unreached guess keeps it',
      { ...validated('u'), validated: false, resolution: '' },
      true,
      { urlResolution: 'operator' },
      true,
    ],
  ])('%s', (_, resolution, typedURL, fields, hasRouter) => {
    const row = manualRow(draft, resolution, typedURL, creds({ authMethod: 'spnego' }));
    expect(row).toMatchObject(fields);
    expect('router' in row).toBe(hasRouter);
    expect(row).not.toHaveProperty('password');
  });

  it('replaces its namesake in place or is appended, and becomes active', () => {
    const row = manualRow(draft, null, false, creds());
    const settings: FileSettings = {
      providers: [],
      sap: { systems: [{ id: 'a' }, { id: row.id, name: 'old' }, { id: 'b' }], activeId: 'a' },
    };
    expect(withActiveSystem(settings, row).sap).toEqual({ systems: [{ id: 'a' }, row, { id: 'b' }], activeId: row.id });
    expect(withActiveSystem({ providers: [] }, row).sap).toEqual({ systems: [row], activeId: row.id });
  });

  it('connects with a PIN only for a certificate', () => {
    expect(manualConnectOptions(creds({ authMethod: 'clientcert', pin: ' 42 ' }), 'r')).toEqual({
      runId: 'r',
      clientCertPIN: '42',
    });
    expect(manualConnectOptions(creds({ authMethod: 'clientcert', pin: ' ' }), 'r')).toEqual({ runId: 'r' });
    expect(manualConnectOptions(creds({ authMethod: 'password' }), 'r')).toEqual({ runId: 'r' });
  });
});
