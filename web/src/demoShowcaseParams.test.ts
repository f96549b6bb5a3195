import { describe, expect, it } from 'vitest';
import { demoSetupFromQuery, NO_SAP_SYSTEM_READINESS } from './demoShowcaseParams';

const setup = (query: string) => demoSetupFromQuery(new URLSearchParams(query));

describe('demo options from the query', () => {
  it('starts from the showcase, paced, with a smart-card driver', () => {
    const { options, clearSAPSystems } = setup('demo');
    expect(options.chatPaced).toBe(true);
    expect(options.systems).toHaveLength(5);
    expect(options).toMatchObject({ pkcs11Module: '/Library/OpenSC/lib/opensc-pkcs11.so', pkcs11ModuleSource: 'opensc' });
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
