import { describe, expect, it } from 'vitest';
import { activeSAPSystem, isTOVConnectableSAPSystem, tovConnectableSAPSystems } from './sapSettingsHelpers';
import {
  activeProvider,
  autoSkillEnabled,
  autoSkillInviteEnabled,
  providerConfigured,
  redactSettingsSecrets,
} from './settingsHelpers';
import type { FileSettings, ProviderConfig, SAPSystem } from './types/settings';

const remote = { id: 'p', baseUrl: 'https://api.example.com/v1', model: 'gpt' };

describe('activeProvider and activeSAPSystem', () => {
  const a = { ...remote, id: 'a' };
  const b = { ...remote, id: 'b' };
  it.each<[string, FileSettings | undefined, ProviderConfig | undefined]>([
    ['the named provider', { providers: [a, b], activeProviderId: 'b' }, b],
    ['the first when the named one is missing', { providers: [a, b], activeProviderId: 'gone' }, a],
    ['the first without a name', { providers: [a, b] }, a],
    ['nothing for an empty table', { providers: [] }, undefined],
    ['nothing without a document', undefined, undefined],
  ])('activeProvider gives %s', (_name, settings, expected) => {
    expect(activeProvider(settings)).toBe(expected);
  });

  it('activeSAPSystem gives the named system, else the first, else nothing', () => {
    const s1 = { id: 's1' };
    const s2 = { id: 's2' };
    expect(activeSAPSystem({ systems: [s1, s2], activeId: 's2' })).toBe(s2);
    expect(activeSAPSystem({ systems: [s1, s2], activeId: 'gone' })).toBe(s1);
    expect(activeSAPSystem({ systems: [] })).toBeUndefined();
    expect(activeSAPSystem(undefined)).toBeUndefined();
  });
});

describe('providerConfigured', () => {
  it.each<[string, ProviderConfig | undefined, boolean]>([
    ['a local server without a key', { ...remote, baseUrl: 'http://127.0.0.1:11434/v1' }, true],
    ['"localhost" in any case without a key', { ...remote, baseUrl: 'http://LocalHost:1234' }, true],
    ['"0.0.0.0" without a key', { ...remote, baseUrl: 'http://0.0.0.0:8000' }, true],
    ['a remote host without a key', remote, false],
    ['a remote host with a key', { ...remote, apiKey: 'sk-1' }, true],
    ['a remote host with a masked key', { ...remote, apiKey: '••••abcd' }, true],
    ['a complete custom header', { ...remote, customHeaders: [{ name: 'X-Api-Key', value: '••••' }] }, true],
    ['a header without a value', { ...remote, customHeaders: [{ name: 'X-Api-Key', value: '  ' }] }, false],
    ['a header without a name', { ...remote, customHeaders: [{ name: ' ', value: 'k' }] }, false],
    ['no model', { ...remote, model: '', apiKey: 'sk-1' }, false],
    ['no base URL', { ...remote, baseUrl: '', apiKey: 'sk-1' }, false],
    ['no provider', undefined, false],
  ])('%s: %s', (_name, provider, expected) => {
    expect(providerConfigured(provider)).toBe(expected);
  });
});

describe('isTOVConnectableSAPSystem', () => {
  const base = { id: 's', url: 'https://s4d.example.com:44300', client: '100' };
  const pkcs11 = { ...base, authMethod: 'clientcert', clientCertSource: 'pkcs11' };
  it.each<[string, SAPSystem | undefined, boolean]>([
    ['password with user and password', { ...base, user: 'DEV', password: '••••' }, true],
    ['password with a stored credential', { ...base, user: 'DEV', credentialRef: 'orvia:sap:s' }, true],
    ['password without any secret', { ...base, user: 'DEV' }, false],
    ['password without a user', { ...base, password: 'x' }, false],
    ['a blank client', { ...base, client: ' ', user: 'DEV', password: 'x' }, false],
    ['a blank address', { ...base, url: ' ', user: 'DEV', password: 'x' }, false],
    ['spnego with a user', { ...base, authMethod: 'spnego', user: 'DEV' }, true],
    ['spnego without a user', { ...base, authMethod: 'spnego' }, false],
    ['clientcert from the default store without a user', { ...base, authMethod: 'clientcert' }, true],
    [
      'pkcs11 with driver and token label',
      { ...pkcs11, clientCertPKCS11Module: '/x.so', clientCertPKCS11TokenLabel: 'PIV' },
      true,
    ],
    ['pkcs11 without a token label', { ...pkcs11, clientCertPKCS11Module: '/x.so' }, false],
    [
      'pkcs11 without a token label but with a password',
      { ...pkcs11, clientCertPKCS11Module: '/x.so', user: 'DEV', password: 'x' },
      true,
    ],
    ['abap-cloud with a service key', { id: 'c', kind: 'abap-cloud', serviceKey: '••••' }, true],
    ['abap-cloud with a stored service key', { id: 'c', kind: 'abap-cloud', serviceKeyRef: 'orvia:sk:c' }, true],
    [
      'abap-cloud with a blank service key',
      { id: 'c', kind: 'abap-cloud', serviceKey: '   ', url: 'https://x', client: '100', user: 'U', password: 'x' },
      false,
    ],
    ['no system', undefined, false],
  ])('%s: %s', (_name, system, expected) => {
    expect(isTOVConnectableSAPSystem(system)).toBe(expected);
  });

  it('tovConnectableSAPSystems keeps the connectable systems in order', () => {
    const ok1 = { ...base, id: 'a', user: 'DEV', password: 'x' };
    const ok2 = { ...base, id: 'c', authMethod: 'clientcert' };
    expect(tovConnectableSAPSystems({ systems: [ok1, { ...base, id: 'b' }, ok2] })).toEqual([ok1, ok2]);
    expect(tovConnectableSAPSystems(undefined)).toEqual([]);
  });
});

describe('auto skill switches', () => {
  it.each<[string, FileSettings | undefined, boolean, boolean]>([
    ['no document', undefined, true, true],
    ['no chat block', { providers: [] }, true, true],
    ['both explicitly off', { providers: [], chat: { autoSkill: false, autoSkillInvite: false } }, false, false],
    ['both explicitly on', { providers: [], chat: { autoSkill: true, autoSkillInvite: true } }, true, true],
  ])('%s', (_name, settings, skill, invite) => {
    expect(autoSkillEnabled(settings)).toBe(skill);
    expect(autoSkillInviteEnabled(settings)).toBe(invite);
  });
});

describe('redactSettingsSecrets', () => {
  it('masks every set secret, connector headers and environment included, and keeps the rest', () => {
    const settings: FileSettings = {
      providers: [
        {
          ...remote,
          apiKey: 'sk-live',
          customHeaders: [
            { name: 'X-Key', value: 'h1' },
            { name: 'X-Empty', value: '' },
          ],
        },
      ],
      sap: { systems: [{ id: 's', user: 'DEV', password: 'pw', serviceKey: '{"k":1}', credentialRef: 'orvia:sap:s' }] },
      connectors: [
        {
          id: 'c',
          kind: 'mcp',
          command: 'mcp-jira',
          token: 't',
          env: { JIRA_TOKEN: 'secret', EMPTY: '' },
          headers: [{ name: 'Authorization', value: 'Bearer x' }],
          params: { email: 'a@b.c' },
        },
      ],
      webSearch: { providers: [{ id: 'w', type: 'tavily', token: 'tv' }] },
    };
    const text = JSON.stringify(redactSettingsSecrets(settings));
    for (const secret of ['sk-live', 'h1', 'pw', '{\\"k\\":1}', '"t"', 'secret', 'Bearer x', 'tv']) {
      expect(text).not.toContain(secret);
    }
    const redacted = redactSettingsSecrets(settings);
    expect(redacted.providers[0].customHeaders).toEqual([
      { name: 'X-Key', value: '••••' },
      { name: 'X-Empty', value: '' },
    ]);
    expect(redacted.connectors?.[0].env).toEqual({ JIRA_TOKEN: '••••', EMPTY: '' });
    expect(redacted.connectors?.[0].params).toEqual({ email: 'a@b.c' });
    expect(redacted.sap?.systems[0]).toMatchObject({ user: 'DEV', credentialRef: 'orvia:sap:s' });
    expect(settings.providers[0].apiKey).toBe('sk-live');
  });
});
