import { describe, expect, it } from 'vitest';
import { createDemoClient, demoSetupFromQuery, NO_SAP_SYSTEM_READINESS } from './demoShowcaseParams';

const setup = (query: string) => demoSetupFromQuery(new URLSearchParams(query));

describe('demo options from the query', () => {
  it('starts from the showcase, paced, with a smart-card driver', () => {
    const { options, clearSAPSystems } = setup('demo');
    expect(options.chatPaced).toBe(true);
    expect(options.systems).toHaveLength(5);
    expect(options).toMatchObject({
      pkcs11Module: '/Library/OpenSC/lib/opensc-pkcs11.so',
      pkcs11ModuleSource: 'opensc',
    });
    expect(options.engineState).toBeUndefined();
    expect(options.chatInvite).toBeUndefined();
    expect(options.readiness).toBeUndefined();
    expect(clearSAPSystems).toBe(false);
  });

  it.each([
    ['engine=stopped', 'stopped'],
    ['engine=unavailable', 'unavailable'],
    ['engine=restarting', 'restarting'],
    ['engine=ready', undefined],
    ['engine=cold', undefined],
    ['engine=bogus', undefined],
  ])('%s sets the engine state %s', (query, expected) => {
    expect(setup(`demo&${query}`).options.engineState).toBe(expected);
  });

  it.each([
    ['invite=1', true],
    ['invite=true', undefined],
  ])('%s sets the invitation to %s', (query, expected) => {
    expect(setup(`demo&${query}`).options.chatInvite).toBe(expected);
  });

  it('sap=empty asks to select a system and clears the saved systems afterwards', () => {
    const { options, clearSAPSystems } = setup('demo&sap=empty');
    expect(options.readiness).toEqual(NO_SAP_SYSTEM_READINESS);
    expect(clearSAPSystems).toBe(true);
    expect(options.systems).toHaveLength(5);
  });

  it('empties the named catalogs and ignores other names', () => {
    const { options } = setup(`demo&empty=${encodeURIComponent('skills, ,agents,,connectors,dashboards')}`);
    expect(options.skills).toEqual([]);
    expect(options.agents).toEqual([]);
    expect(options.connectors?.list).toEqual([]);
    expect(setup('demo&empty=dashboards').options.skills).toBeUndefined();
  });
});

describe('the demo engine of the query', () => {
  it('sap=empty lists no SAP systems in Settings while discovery still finds five', async () => {
    const client = createDemoClient(new URLSearchParams('demo&sap=empty'));
    const settings = await client.getSettings();
    expect(settings.sap).toEqual({ systems: [], activeId: '' });
    expect(settings.providers).toHaveLength(2);
    expect((await client.getSystems()).systems).toHaveLength(5);
    expect((await client.probeReadiness()).checks.map((c) => c.action)).toEqual([
      'select-system',
      'select-system',
      undefined,
    ]);
  });

  it('engine=stopped starts stopped and readiness reports it', async () => {
    const client = createDemoClient(new URLSearchParams('demo&engine=stopped'));
    expect((await client.getState()).engine.state).toBe('stopped');
    expect(await client.probeReadiness()).toMatchObject({ overall: 'error', message: 'Quarn is stopped.' });
  });

  it('opens in the empty chat with the showcase settings masked', async () => {
    const client = createDemoClient(new URLSearchParams('demo'));
    expect((await client.getChats()).activeChatId).toBe('chat-fresh');
    const openai = (await client.getSettings()).providers.find((p) => p.id === 'prov-openai');
    expect(openai?.apiKey).toBe('••••');
    expect((await client.detectPKCS11Module()).found).toBe(true);
  });
});
