import { describe, expect, it } from 'vitest';
import type { SAPSystem, SystemSummary } from '../../api';
import {
  SAP_CONNECT_CLOUD_BROWSER_GUIDANCE,
  SAP_CONNECT_TRANSPORT_GUIDANCE,
  deriveURLFromEndpoint,
  emptySAPDraft,
  loadDraftFrom,
  mergeDiscoveredSystems,
  newSystemID,
  normalizeActiveSystem,
  normalizeSAPDraft,
  preparedSAPSystem,
  systemFromSummary,
  systemImportKey,
  withRow,
} from './systems';
import { tablePage, urlProvenance, visibleSystems } from './systemsTable';

const row = (over: Partial<SAPSystem>): SAPSystem => ({ id: 'r1', ...over });

describe('row ids and the active system', () => {
  it('makes distinct ids', () => {
    expect(newSystemID()).not.toBe(newSystemID());
  });

  it.each([
    [['a', 'b'], 'b', 'b'],
    [['a', 'b'], 'gone', 'a'],
    [['a'], undefined, 'a'],
    [[], 'a', ''],
  ])('rows %j with active %s name %s', (ids, active, expected) => {
    expect(
      normalizeActiveSystem(
        ids.map((id) => ({ id })),
        active,
      ),
    ).toBe(expected);
  });
});

describe('the landscape import', () => {
  it.each([
    ['host:05', 'https://host:44305'],
    [' host:0 ', 'https://host:44300'],
    ['host:123', ''],
    ['/H/router/S/3299/H/host', ''],
    ['my host:00', ''],
    ['', ''],
  ])('endpoint %j derives %j', (endpoint, url) => {
    expect(deriveURLFromEndpoint(endpoint)).toBe(url);
  });

  it.each([
    [{ url: ' HTTPS://Sap.Example:44300 ', client: '100 ' }, 'url:https://sap.example:44300|client:100'],
    [{ name: 'DEV', endpoint: 'Host:00', client: '100' }, 'dev|host:00|100'],
  ])('import key of %j', (fields, key) => {
    expect(systemImportKey(row(fields))).toBe(key);
  });

  it('turns a summary into a row with its provenance', () => {
    const summary: SystemSummary = {
      sid: 'QA',
      endpoint: 'qa:01',
      url: 'https://qa:44301',
      urlValidated: true,
      urlResolution: 'icf',
      urlVersion: '7.58',
      authHint: 'spnego',
      client: '200',
      router: '',
    };
    expect(systemFromSummary(summary)).toEqual({
      id: expect.any(String),
      name: 'QA',
      url: 'https://qa:44301',
      urlResolution: 'icf',
      urlVersion: '7.58',
      endpoint: 'qa:01',
      authMethod: 'spnego',
      client: '200',
      language: 'EN',
      insecure: false,
      active: true,
      router: '',
    });
    expect(systemFromSummary({ sid: '', description: 'Sandbox', endpoint: 'sbx:02' })).toMatchObject({
      name: 'Sandbox',
      url: 'https://sbx:44302',
    });
    expect(systemFromSummary({ sid: 'X', url: 'https://x:44300' }).urlResolution).toBe('convention');
  });

  it('adds only systems whose URL and client are new, counting them', () => {
    const stored = [row({ url: 'https://DEV.example:44300', client: '100' })];
    const found: SystemSummary[] = [
      { sid: 'DEV', url: 'https://dev.example:44300', client: '100' },
      { sid: 'QA', url: 'https://qa.example:44300', client: '200' },
      { sid: 'QA2', url: 'https://qa.example:44300', client: '200' },
    ];
    const { systems, added } = mergeDiscoveredSystems(stored, found);
    expect(added).toBe(1);
    expect(systems.map((s) => s.name)).toEqual([undefined, 'QA']);
  });

  it('pages 25 new systems as 10, 10 and 5; a filter returns within range', () => {
    const found = Array.from({ length: 25 }, (_, i) => ({
      sid: `S${i}`,
      url: `https://s${i}:44300`,
      client: `${500 + i}`,
    }));
    // Ids without digits, so the search below meets the client only.
    const systems = mergeDiscoveredSystems([], found).systems.map((s, i) => ({
      ...s,
      id: `row-${String.fromCharCode(97 + i)}`,
    }));
    expect([1, 2, 3].map((p) => tablePage(systems, p).rows.length)).toEqual([10, 10, 5]);
    expect(tablePage(systems, 2).summary).toBe('Showing 11–20 of 25 systems');
    expect(tablePage(systems, 9).page).toBe(3);
    const narrowed = visibleSystems(systems, false, ' 517 ');
    expect(narrowed.map((s) => s.name)).toEqual(['S17']);
    expect(tablePage(narrowed, 3)).toMatchObject({ page: 1, pageCount: 1, summary: '' });
  });

  it('leaves inactive rows out only with "Show only active"', () => {
    const rows = [row({ id: 'a' }), row({ id: 'b', active: false })];
    expect(visibleSystems(rows, true, '').map((r) => r.id)).toEqual(['a']);
    expect(visibleSystems(rows, false, '')).toHaveLength(2);
  });

  it.each([
    [
      { urlResolution: 'well-known', urlVersion: '7.58' },
      ' ✔',
      'Validated via the ADT well-known endpoint (backend 7.58)',
    ],
    [{ urlResolution: 'icf' }, ' ✔ (icf)', 'Validated via the ADT icf endpoint'],
    [{ urlResolution: 'convention' }, ' ⚠ guess', expect.stringContaining('Unvalidated 443NN')],
    [{ urlResolution: 'operator' }, '', 'Operator-typed URL (not validated)'],
  ])('provenance %j', (fields, mark, tooltip) => {
    expect(urlProvenance(row({ url: 'https://h:44300', ...fields }))).toEqual({ mark, tooltip });
  });

  it('shows no provenance without a URL or a resolution', () => {
    expect(urlProvenance(row({ urlResolution: 'icf' }))).toBeNull();
    expect(urlProvenance(row({ url: 'https://h' }))).toBeNull();
  });
});

describe('the form draft', () => {
  it('loads a stored row, healing an empty URL from its endpoint and keeping a typed one', () => {
    expect(loadDraftFrom(row({ url: '', endpoint: 'host:05' })).url).toBe('https://host:44305');
    expect(loadDraftFrom(row({ url: 'https://typed:8443', endpoint: 'host:05' })).url).toBe('https://typed:8443');
  });

  it.each([
    [
      { kind: 'weird' as never, authMethod: 'password' },
      { kind: undefined, authMethod: undefined },
    ],
    [
      { kind: 'abap-cloud' as const, authMethod: 'spnego', cloudAuthMode: 'browser' as const },
      { authMethod: undefined, cloudAuthMode: 'browser' },
    ],
    [
      { kind: 'sap-gui' as const, cloudAuthMode: 'browser' as const, authMethod: 'clientcert' },
      { cloudAuthMode: undefined, authMethod: 'clientcert' },
    ],
    [
      { active: undefined, insecure: true, language: '' },
      { active: true, insecure: false, language: 'EN' },
    ],
    [{ active: false }, { active: false }],
  ])('normalises %j', (fields, expected) => {
    const draft = normalizeSAPDraft(row(fields));
    for (const [field, value] of Object.entries(expected)) expect(draft[field as keyof SAPSystem]).toEqual(value);
  });

  it('gives a missing id a new one', () => {
    expect(normalizeSAPDraft({ id: '' }).id).not.toBe('');
    expect(emptySAPDraft('m1')).toMatchObject({ id: 'm1', language: 'EN', active: true, insecure: false, url: '' });
  });
});

describe('the row a connect saves', () => {
  const gui = row({
    name: ' DEV ',
    url: ' https://dev:44300 ',
    user: ' ME ',
    client: ' 100 ',
    password: 'secret',
    language: '',
    clientCertSource: 'pkcs11',
    clientCertSubject: ' CN=me ',
    clientCertThumbprint: ' ab ',
    clientCertPKCS11Module: ' /lib/p11.so ',
    clientCertPKCS11TokenLabel: ' TOKEN ',
    insecure: true,
  });

  it.each([
    [
      'password',
      { password: 'secret', authMethod: undefined, clientCertSource: undefined, clientCertPKCS11Module: undefined },
    ],
    ['spnego', { password: '', authMethod: 'spnego', clientCertSubject: undefined }],
    [
      'clientcert',
      {
        password: '',
        authMethod: 'clientcert',
        clientCertSource: 'pkcs11',
        clientCertSubject: 'CN=me',
        clientCertThumbprint: 'ab',
        clientCertPKCS11Module: '/lib/p11.so',
        clientCertPKCS11TokenLabel: 'TOKEN',
      },
    ],
  ] as const)('SAP GUI with %s', (method, expected) => {
    expect(preparedSAPSystem(gui, method)).toMatchObject({
      name: 'DEV',
      url: 'https://dev:44300',
      user: 'ME',
      client: '100',
      language: 'EN',
      insecure: false,
      ...expected,
    });
  });

  it('a store certificate carries no token fields and defaults its source', () => {
    const prepared = preparedSAPSystem({ ...gui, clientCertSource: undefined }, 'clientcert');
    expect(prepared).toMatchObject({ clientCertSource: 'winstore', clientCertPKCS11Module: undefined });
  });

  it('ABAP Cloud drops the on-premise fields', () => {
    const cloud = preparedSAPSystem(
      {
        ...gui,
        kind: 'abap-cloud',
        serviceKey: ' {"k":1} ',
        router: '/H/r',
        authMethod: 'spnego',
        cloudAuthMode: 'browser',
        active: false,
      },
      'password',
    );
    expect(cloud).toMatchObject({
      kind: 'abap-cloud',
      serviceKey: '{"k":1}',
      cloudAuthMode: 'browser',
      user: '',
      password: '',
      client: '',
      authMethod: undefined,
      router: undefined,
      active: false,
    });
  });

  it('laid over the stored row, clears what the connect decided away', () => {
    const stored = [row({ authMethod: 'spnego', credentialRef: 'ref' }), row({ id: 'r2' })];
    const [merged] = withRow(stored, preparedSAPSystem(row({ url: 'u', client: '1', user: 'x' }), 'password'));
    expect(JSON.parse(JSON.stringify(merged))).toMatchObject({ credentialRef: 'ref' });
    expect(JSON.parse(JSON.stringify(merged)).authMethod).toBeUndefined();
    expect(withRow(stored, row({ id: 'new' }))).toHaveLength(3);
  });
});

// The connect failures' texts, spelt out so that a change to the constants shows here.
describe('connect guidance texts', () => {
  it.each([
    [
      'an unreachable engine',
      SAP_CONNECT_TRANSPORT_GUIDANCE,
      "Couldn't reach the local Quarn service. The connect request did not reach the backend — usually a blocked CORS preflight or the Quarn process is not running. Restart orvia; if it persists, download the diagnostic log below and share it.",
    ],
    [
      'an unfinished browser login',
      SAP_CONNECT_CLOUD_BROWSER_GUIDANCE,
      "Browser login didn't complete. Click 'Log in with browser' again and complete the SAP IAS login in the window that opens. (If no window opens, download the diagnostic log below — the OS browser opener may have failed.)",
    ],
  ])('%s', (_case, actual, literal) => {
    expect(actual).toBe(literal);
  });
});
