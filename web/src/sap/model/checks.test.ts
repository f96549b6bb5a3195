import { describe, expect, it } from 'vitest';
import type { PKCS11Token } from '../../api';
import { cloudRefusalMessage, connectInputMissing, sapGuiConnectCheck, selfHealLine } from './connectChecks';
import { parseServiceKeyPreview } from './serviceKey';
import { isSAPSLCModulePath, tokenButtonText, tokenCheckFailure, tokenDiscovery } from './smartCard';

const KEY = { uaa: { url: 'https://uaa', clientid: 'c', clientsecret: 's' } };

describe('parseServiceKeyPreview', () => {
  it.each([
    ['  ', { ok: false, error: 'Service key is empty.' }],
    ['{"uaa":', { ok: false, error: expect.stringMatching(/^Invalid JSON: /) }],
    [
      JSON.stringify({ uaa: { url: 'u', clientid: 'c' }, url: 'https://abap' }),
      { ok: false, error: 'Service key is missing required fields (uaa.url, uaa.clientid, uaa.clientsecret).' },
    ],
    [JSON.stringify(KEY), { ok: false, error: 'Service key is missing the ABAP endpoint (endpoints.abap or url).' }],
    [JSON.stringify({ ...KEY, url: 'https://top' }), { ok: true, endpoint: 'https://top' }],
    [
      JSON.stringify({ ...KEY, url: 'https://top', endpoints: { abap: 'https://abap' }, systemid: 'TRL' }),
      { ok: true, endpoint: 'https://abap', systemId: 'TRL' },
    ],
  ])('%s', (text, expected) => {
    expect(parseServiceKeyPreview(text)).toEqual(expected);
  });
});

describe('connect checks', () => {
  const base = { id: 'r', url: 'https://h', client: '100', user: 'ME', password: 'pw' };
  it.each([
    [{ ...base, url: '' }, 'password', 'System URL, SAP Client, and Username are required.'],
    [{ ...base, user: '' }, 'spnego', 'System URL, SAP Client, and Username are required.'],
    [{ ...base, user: '', client: '' }, 'clientcert', 'System URL and SAP Client are required.'],
    [{ ...base, password: '' }, 'password', 'Password is required for password authentication.'],
    [
      { ...base, clientCertSource: 'pkcs11' },
      'clientcert',
      'PKCS#11 module path is required for token authentication.',
    ],
    [
      { ...base, clientCertSource: 'pkcs11', clientCertPKCS11Module: '/m.so' },
      'clientcert',
      'PKCS#11 token label is required for token authentication.',
    ],
    [{ ...base, user: '' }, 'clientcert', null],
  ] as const)('%j with %s', (row, method, message) => {
    expect(sapGuiConnectCheck(row, method)).toBe(message);
  });

  it('keeps Connect disabled for a blank or masked cloud key only', () => {
    expect(connectInputMissing({ id: 'c', kind: 'abap-cloud', serviceKey: '••••' })).toBe(true);
    expect(connectInputMissing({ id: 'c', kind: 'abap-cloud', serviceKey: '{"not":"valid key"}' })).toBe(false);
    expect(connectInputMissing({ ...base, authMethod: 'clientcert', user: '' })).toBe(false);
  });

  it.each([
    ['Authentication failed: HTTP 401 Unauthorized', expect.stringContaining('rejected (401)')],
    ['AUTHENTICATION FAILED (401)', expect.stringContaining('Log in with browser')],
    ['HTTP 401', 'HTTP 401'],
    ['', 'connect failed'],
  ])('cloud refusal %j', (error, message) => {
    expect(cloudRefusalMessage(error)).toEqual(message);
  });

  it.each([
    [
      { diagClass: 'wrong-pin', iterations: 3 },
      'orvia self-healed 3× before this result (diagnosis: wrong-pin). If it repeats, download the diagnostic log below.',
    ],
    [{ diagClass: 'wrong-pin', iterations: 1 }, null],
    [{ iterations: 3 }, null],
  ])('self-heal line of %j', (fields, line) => {
    expect(selfHealLine({ ok: false, message: 'x', systemId: 'r', ...fields })).toBe(line);
  });
});

describe('smart-card tokens', () => {
  it.each([
    ['C:\\Program Files\\SAP\\SBUSPKCS11.DLL', true],
    [' /usr/lib/libsbuspkcs11.so ', true],
    ['/Library/libsbuspkcs11.dylib', true],
    ['/usr/lib/opensc-pkcs11.so', false],
    ['', false],
  ])('%j is the Secure Login Client: %s', (path, slc) => {
    expect(isSAPSLCModulePath(path)).toBe(slc);
  });

  const token = (label: string, serial?: string): PKCS11Token => ({ slot: 1, label, ...(serial && { serial }) });

  it.each([
    [{ ok: false, tokens: [], error: 'dlopen failed' }, false, 'dlopen failed', undefined],
    [{ ok: false, tokens: [] }, false, 'PKCS#11 token discovery failed.', undefined],
    [{ ok: true, tokens: [] }, false, expect.stringMatching(/^No PKCS#11 tokens are visible/), undefined],
    [{ ok: true, tokens: [token(' ')] }, false, expect.stringMatching(/^No labeled PKCS#11 tokens/), undefined],
    [{ ok: true, tokens: [token('A'), token('')] }, true, 'Found 1 token label. Token label filled.', 'A'],
    [
      { ok: true, tokens: [token('A'), token('B')] },
      true,
      'Found 2 token labels. Choose the matching token label below.',
      undefined,
    ],
  ])('listing %j', (answer, ok, message, fillLabel) => {
    const { result, fillLabel: filled } = tokenDiscovery(answer);
    expect(result).toMatchObject({ ok, message });
    expect(filled).toBe(fillLabel);
  });

  it('offers each labelled token with its serial when known', () => {
    expect(
      tokenDiscovery({ ok: true, tokens: [token('A', 'S1'), token('B')] }).result.tokens.map(tokenButtonText),
    ).toEqual(['A (S1)', 'B']);
  });

  it.each([
    [{ ok: true, tokens: [token('ZDEMO Token')] }, 'ZDEMO Token', null],
    [
      { ok: true, tokens: [token('zdemo token')] },
      'ZDEMO Token',
      'PKCS#11 token label "ZDEMO Token" is not visible. Use Discover token labels and select one of the visible labels.',
    ],
    [{ ok: true, tokens: [] }, 'X', expect.stringMatching(/^No PKCS#11 tokens are visible/)],
    [{ ok: false, tokens: [], error: 'locked' }, 'X', 'locked'],
  ])('pre-connect check %j for %s', (answer, label, message) => {
    const failure = tokenCheckFailure(answer, label);
    if (message === null) expect(failure).toBeNull();
    else expect(failure?.message).toEqual(message);
  });
});
