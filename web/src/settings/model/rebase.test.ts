import { describe, expect, it } from 'vitest';
import type { FileSettings, SAPSystem } from '../../api';
import { rebaseEdits } from './rebase';

const base: FileSettings = {
  providers: [{ id: 'p', baseUrl: 'http://localhost', model: 'm', apiKey: '••••' }],
  activeProviderId: 'p',
  ui: { theme: 'paper-ink', sidebarCollapsed: false },
  chat: { autoSkill: true },
  tovMode: 'focused',
};

describe('edits laid over a newer document', () => {
  it('is the newer document itself when nothing was edited', () => {
    const theirs = { ...base, ui: { ...base.ui, sidebarCollapsed: true } };
    expect(rebaseEdits(base, { ...base }, theirs)).toBe(theirs);
  });

  it.each<[string, (d: FileSettings) => FileSettings, (d: FileSettings) => FileSettings, Partial<FileSettings>]>([
    [
      'a theme edit keeps a rail collapse made elsewhere',
      (d) => ({ ...d, ui: { ...d.ui, theme: 'carbon' } }),
      (d) => ({ ...d, ui: { ...d.ui, sidebarCollapsed: true } }),
      { ui: { theme: 'carbon', sidebarCollapsed: true } },
    ],
    [
      'an untouched masked key takes the newer document’s',
      (d) => ({ ...d, tovMode: 'expert' }),
      (d) => ({ ...d, providers: [{ ...d.providers[0], apiKey: 'sk-••••wxyz' }] }),
      { tovMode: 'expert', providers: [{ id: 'p', baseUrl: 'http://localhost', model: 'm', apiKey: 'sk-••••wxyz' }] },
    ],
    [
      'an edited row takes the fields changed elsewhere beside the user’s',
      (d) => ({ ...d, providers: [{ ...d.providers[0], apiKey: 'sk-new' }] }),
      (d) => ({ ...d, providers: [{ ...d.providers[0], model: 'n' }] }),
      { providers: [{ id: 'p', baseUrl: 'http://localhost', model: 'n', apiKey: 'sk-new' }] },
    ],
    [
      'the auto-skill toggle made elsewhere survives another chat edit',
      (d) => ({ ...d, chat: { ...d.chat, autoSkillThreshold: 0.4 } }),
      (d) => ({ ...d, chat: { autoSkill: false } }),
      { chat: { autoSkill: false, autoSkillThreshold: 0.4 } },
    ],
  ])('%s', (_case, edit, elsewhere, expected) => {
    expect(rebaseEdits(base, edit(base), elsewhere(base))).toMatchObject(expected);
  });

  it('keeps a removed field removed and takes a field added elsewhere', () => {
    const { tovMode: _dropped, ...mine } = base;
    const next = rebaseEdits(base, mine, { ...base, personaId: 'engine' });
    expect(next).not.toHaveProperty('tovMode');
    expect(next.personaId).toBe('engine');
  });
});

describe('lists of records merged by row', () => {
  const dev: SAPSystem = { id: 'DEV', name: 'DEV', url: 'https://dev.example', password: '••••' };
  const prd: SAPSystem = { id: 'PRD', name: 'PRD', url: 'https://prd.example', password: '••••' };
  const s4h: SAPSystem = { id: 'S4H', name: 'S4H', url: 'https://s4h.example', user: 'dev', password: '••••' };
  const typed = { ...dev, password: 'typed' };
  const doc: FileSettings = {
    ...base,
    providers: [base.providers[0], { id: 'q', baseUrl: 'http://q', model: 'q' }],
    sap: { systems: [dev, prd], activeId: 'DEV' },
    connectors: [{ id: 'conn-1', name: 'Jira', kind: 'native', type: 'jira', enabled: true }],
    models: [{ id: 'mdl-1', name: 'Qwen', url: 'qwen3', ref: 'qwen3', type: 'llm' }],
    webSearch: { providers: [{ id: 'ws-1', type: 'tavily' }] },
  };
  type Edit = (d: FileSettings) => FileSettings;
  const sap = (d: FileSettings, systems: SAPSystem[], activeId = d.sap?.activeId): FileSettings => ({
    ...d,
    sap: { systems, activeId },
  });

  it.each<[string, Edit, Edit, (d: FileSettings) => unknown, unknown]>([
    [
      'a system added elsewhere shows beside an unsaved row edit',
      (d) => sap(d, [typed, prd]),
      (d) => sap(d, [dev, prd, s4h], 'S4H'),
      (d) => d.sap,
      { systems: [typed, prd, s4h], activeId: 'S4H' },
    ],
    [
      'a row edited here keeps the credentials stored there meanwhile',
      (d) => sap(d, [{ ...dev, user: 'me' }, prd]),
      (d) => sap(d, [{ ...dev, password: 'sk-••••new', serviceKey: '••••' }, prd]),
      (d) => d.sap?.systems[0],
      { ...dev, user: 'me', password: 'sk-••••new', serviceKey: '••••' },
    ],
    [
      'a field changed on both sides of a row is the user’s; the rest of the row is theirs',
      (d) => sap(d, [{ ...typed, url: 'https://mine.example' }, prd]),
      (d) => sap(d, [{ ...dev, url: 'https://theirs.example', client: '200' }, prd]),
      (d) => d.sap?.systems[0],
      { ...typed, url: 'https://mine.example', client: '200' },
    ],
    [
      'a system the user added stays beside one added elsewhere',
      (d) => sap(d, [dev, prd, { ...s4h, id: 'NEW' }]),
      (d) => sap(d, [dev, prd, s4h]),
      (d) => d.sap?.systems.map((s) => s.id),
      ['DEV', 'PRD', 'S4H', 'NEW'],
    ],
    [
      'a row the user removed stays removed while another is added elsewhere',
      (d) => sap(d, [typed]),
      (d) => sap(d, [dev, prd, s4h]),
      (d) => d.sap?.systems.map((s) => s.id),
      ['DEV', 'S4H'],
    ],
    [
      'a row removed elsewhere goes unless the user edited it',
      (d) => sap(d, [dev, { ...prd, user: 'me' }]),
      (d) => sap(d, []),
      (d) => d.sap?.systems.map((s) => s.id),
      ['PRD'],
    ],
    [
      'an active system that is gone on both sides falls back to one that exists',
      (d) => sap(d, [typed, prd], 'PRD'),
      (d) => sap(d, [dev, s4h], 'S4H'),
      (d) => d.sap?.activeId,
      'S4H',
    ],
    [
      'the user’s active choice stands when its row exists',
      (d) => sap(d, [dev, prd], 'PRD'),
      (d) => sap(d, [dev, prd, s4h], 'S4H'),
      (d) => d.sap?.activeId,
      'PRD',
    ],
    [
      'a provider edited here keeps one added elsewhere',
      (d) => ({ ...d, providers: [{ ...d.providers[0], model: 'edited' }, d.providers[1]] }),
      (d) => ({ ...d, providers: [...d.providers, { id: 'prov-new', baseUrl: 'http://n', model: 'n' }] }),
      (d) => d.providers.map((p) => `${p.id}:${p.model}`),
      ['p:edited', 'q:q', 'prov-new:n'],
    ],
    [
      'an active provider removed elsewhere falls back to one that exists',
      (d) => ({ ...d, activeProviderId: 'q', providers: [d.providers[0], { ...d.providers[1], model: 'x' }] }),
      (d) => ({ ...d, providers: [d.providers[0]] }),
      (d) => [d.providers.map((p) => p.id), d.activeProviderId],
      [['p', 'q'], 'q'],
    ],
    [
      'a connector edited here keeps one added elsewhere',
      (d) => ({ ...d, connectors: [{ ...d.connectors![0], name: 'Jira 2' }] }),
      (d) => ({ ...d, connectors: [...d.connectors!, { id: 'conn-2', name: 'Teams', kind: 'native', type: 'teams' }] }),
      (d) => d.connectors?.map((c) => c.name),
      ['Jira 2', 'Teams'],
    ],
    [
      'a model added here keeps one added elsewhere',
      (d) => ({ ...d, models: [...d.models!, { id: 'mdl-2', name: 'Mine', url: 'm', ref: 'm', type: 'llm' }] }),
      (d) => ({ ...d, models: [...d.models!, { id: 'mdl-3', name: 'Theirs', url: 't', ref: 't', type: 'llm' }] }),
      (d) => d.models?.map((m) => m.id),
      ['mdl-1', 'mdl-3', 'mdl-2'],
    ],
    [
      'a web-search provider edited here keeps one added elsewhere',
      (d) => ({ ...d, webSearch: { providers: [{ ...d.webSearch!.providers[0], baseUrl: 'http://t' }] } }),
      (d) => ({
        ...d,
        webSearch: { providers: [...d.webSearch!.providers, { id: 'ws-2', type: 'brave' }] },
      }),
      (d) => d.webSearch?.providers.map((p) => `${p.id}:${p.baseUrl ?? ''}`),
      ['ws-1:http://t', 'ws-2:'],
    ],
    [
      'a header added to one provider keeps a header added elsewhere to another',
      (d) => ({
        ...d,
        providers: [{ ...d.providers[0], customHeaders: [{ id: 'hdr-a', name: 'a', value: '1' }] }, d.providers[1]],
      }),
      (d) => ({
        ...d,
        providers: [d.providers[0], { ...d.providers[1], customHeaders: [{ id: 'hdr-b', name: 'b', value: '2' }] }],
      }),
      (d) => d.providers.map((p) => p.customHeaders?.map((h) => h.id)),
      [['hdr-a'], ['hdr-b']],
    ],
  ])('%s', (_case, edit, elsewhere, read, expected) => {
    expect(read(rebaseEdits(doc, edit(doc), elsewhere(doc)))).toEqual(expected);
  });

  it('keeps a list the user removed removed', () => {
    const { connectors: _dropped, ...mine } = doc;
    expect(rebaseEdits(doc, mine, { ...doc, tovMode: 'expert' })).not.toHaveProperty('connectors');
  });
});
