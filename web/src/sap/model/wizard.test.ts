import { describe, expect, it } from 'vitest';
import type { ResolveSystemURLResult, SystemSummary } from '../../api';
import { BLANK_DRAFT } from './draft';
import { INITIAL_WIZARD, wizardReducer, type WizardAction, type WizardState } from './wizard';

const S4D: SystemSummary = {
  sid: 'S4D',
  url: 'https://s4d.example:44300',
  urlValidated: true,
  urlResolution: 'well-known',
  client: '100',
  authHint: 'spnego',
};
const answer = (resolvedUrl: string, validated = true): ResolveSystemURLResult => ({
  ok: true,
  resolvedUrl,
  validated,
  resolution: 'well-known',
});
const run = (actions: WizardAction[], from: WizardState = INITIAL_WIZARD) => actions.reduce(wizardReducer, from);
const picked = run([{ type: 'pick', entry: S4D }]);
const manual = run([{ type: 'start-manual' }]);

describe('the SAP login wizard’s steps', () => {
  it.each<[string, WizardAction[], Partial<WizardState>]>([
    ['starts on the list, loading', [], { step: 'select', mode: 'discovered', loading: true, draft: BLANK_DRAFT }],
    [
      'the landscape arrives',
      [{ type: 'landscape', systems: [S4D], notice: 'one found' }],
      { systems: [S4D], notice: 'one found', loading: false },
    ],
    ['a row is selected', [{ type: 'select', key: 'S4D' }], { selectedKey: 'S4D', step: 'select' }],
    [
      'a pick fills the settings from the entry and its hints',
      [{ type: 'pick', entry: S4D }],
      {
        step: 'settings',
        mode: 'discovered',
        selectedKey: 'S4D',
        picked: S4D,
        authMethod: 'spnego',
        typedURL: false,
        draft: { ...BLANK_DRAFT, sid: 'S4D', host: 's4d.example', sysnr: '00', client: '100', url: S4D.url! },
        resolution: expect.objectContaining({ resolvedUrl: S4D.url, validated: true }) as ResolveSystemURLResult,
      },
    ],
    [
      'a new connection starts blank',
      [{ type: 'pick', entry: S4D }, { type: 'back' }, { type: 'start-manual' }],
      { step: 'settings', mode: 'manual', picked: null, selectedKey: null, draft: BLANK_DRAFT, authMethod: 'password' },
    ],
    [
      'an address edit clears the known endpoint and counts as typed',
      [
        { type: 'pick', entry: S4D },
        { type: 'edit', field: 'url', value: 'https://other:1' },
      ],
      { resolution: null, typedURL: true },
    ],
    [
      'a client edit keeps the known endpoint',
      [
        { type: 'pick', entry: S4D },
        { type: 'edit', field: 'client', value: '2a00' },
      ],
      { typedURL: false, resolution: expect.objectContaining({ resolvedUrl: S4D.url }) as ResolveSystemURLResult },
    ],
    [
      'the engine’s address replaces the picked one',
      [{ type: 'resolved', answer: answer('https://s4d.example:443'), after: 'pick', cameWith: S4D.url! }],
      { draft: expect.objectContaining({ url: 'https://s4d.example:443' }) as WizardState['draft'] },
    ],
    [
      'an address the user edited meanwhile wins over the engine’s',
      [
        { type: 'edit', field: 'url', value: 'https://mine:1' },
        { type: 'resolved', answer: answer('https://s4d.example:443'), after: 'pick', cameWith: S4D.url! },
      ],
      { draft: expect.objectContaining({ url: 'https://mine:1' }) as WizardState['draft'] },
    ],
    [
      'an unvalidated answer keeps the picked address',
      [{ type: 'resolved', answer: answer('https://guess:1', false), after: 'pick', cameWith: S4D.url! }],
      { draft: expect.objectContaining({ url: S4D.url }) as WizardState['draft'] },
    ],
    [
      'leaving the settings adopts a validated address',
      [{ type: 'resolved', answer: answer('https://s4d.example:443'), after: 'leave' }, { type: 'show-logon' }],
      { step: 'logon', draft: expect.objectContaining({ url: 'https://s4d.example:443' }) as WizardState['draft'] },
    ],
    ['a resolution runs', [{ type: 'resolving', on: true }], { resolving: true }],
    [
      'credentials are typed',
      [
        { type: 'auth-method', method: 'clientcert' },
        { type: 'credential', field: 'user', value: 'dev' },
        { type: 'credential', field: 'password', value: 'pw' },
        { type: 'credential', field: 'pin', value: '1234' },
      ],
      { authMethod: 'clientcert', user: 'dev', password: 'pw', pin: '1234' },
    ],
    [
      'a refused Finish keeps what was typed and says why',
      [
        { type: 'credential', field: 'password', value: 'pw' },
        { type: 'finish-started' },
        { type: 'finish-ended', failure: 'logon refused' },
      ],
      { busy: false, error: 'logon refused', password: 'pw' },
    ],
    [
      'a Finish that connected drops the secrets',
      [
        { type: 'credential', field: 'password', value: 'pw' },
        { type: 'credential', field: 'pin', value: '1234' },
        { type: 'finish-ended', failure: 'logon refused' },
        { type: 'finish-started' },
        { type: 'finish-ended', failure: null },
      ],
      { busy: false, error: null, password: '', pin: '' },
    ],
    ['Finish runs', [{ type: 'finish-started' }], { busy: true, error: null }],
    ['Back from the logon goes to the settings', [{ type: 'show-logon' }, { type: 'back' }], { step: 'settings' }],
    ['Back from the settings goes to the list', [{ type: 'back' }], { step: 'select' }],
  ])('%s', (_case, actions, expected) => {
    const from = actions[0]?.type === 'resolved' || actions[0]?.type === 'back' ? picked : INITIAL_WIZARD;
    expect(run(actions, from)).toMatchObject(expected);
  });

  it('a manual draft keeps its edits through a resolution that validated another address', () => {
    const edited = run([{ type: 'edit', field: 'sid', value: 'abc' }], manual);
    expect(run([{ type: 'resolved', answer: answer('https://x:1'), after: 'leave' }], edited).draft).toMatchObject({
      sid: 'ABC',
      url: 'https://x:1',
    });
  });
});
