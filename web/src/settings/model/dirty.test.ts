import { describe, expect, it } from 'vitest';
import type { FileSettings } from '../../api';
import { documentDirty, dirtySections } from './dirty';

const base: FileSettings = {
  providers: [{ id: 'p', baseUrl: 'http://localhost', model: 'm', apiKey: '' }],
  activeProviderId: 'p',
  sap: { systems: [] },
  ui: { theme: 'paper-ink', developerMode: false },
  chat: { autoSkill: true },
  tovMode: 'focused',
};

describe('dirty sections', () => {
  it.each<[string, (d: FileSettings) => FileSettings, string[]]>([
    ['active provider', (d) => ({ ...d, activeProviderId: 'q' }), ['providers']],
    ['developer mode', (d) => ({ ...d, ui: { ...d.ui, developerMode: true } }), ['developer']],
    ['tool mode', (d) => ({ ...d, tovMode: 'expert' }), ['developer']],
    ['theme', (d) => ({ ...d, ui: { ...d.ui, theme: 'carbon' } }), ['appearance']],
    ['OCR switch', (d) => ({ ...d, ocr: { enabled: true } }), ['models']],
    ['local model', (d) => ({ ...d, localLlm: { activeModelRef: 'x' } }), ['models']],
    ['query limits', (d) => ({ ...d, query: { maxRows: 5 } }), ['developer']],
    ['persona only', (d) => ({ ...d, personaId: 'x' }), []],
  ])('%s', (_case, edit, sections) => {
    expect([...dirtySections(edit(base), base)]).toEqual(sections);
  });

  it('an undone edit with reordered keys is clean', () => {
    const undone: FileSettings = {
      tovMode: 'focused',
      chat: { autoSkill: true },
      ui: { developerMode: false, theme: 'paper-ink' },
      sap: { systems: [] },
      activeProviderId: 'p',
      providers: [{ apiKey: '', model: 'm', baseUrl: 'http://localhost', id: 'p' }],
    };
    expect(dirtySections(undone, base).size).toBe(0);
    expect(documentDirty(undone, base)).toBe(false);
  });

  it('the whole document counts fields no section owns', () => {
    expect(documentDirty({ ...base, personaId: 'x' }, base)).toBe(true);
    expect(documentDirty(null, base)).toBe(false);
  });
});

describe('a field put back to what was shown is no change', () => {
  type Set = (doc: FileSettings, value: unknown) => FileSettings;
  const ui: (field: string) => Set = (field) => (d, v) => ({ ...d, ui: { ...d.ui, [field]: v } });
  const chat: (field: string) => Set = (field) => (d, v) => ({ ...d, chat: { ...d.chat, [field]: v } });
  const query: (field: string) => Set = (field) => (d, v) => ({ ...d, query: { ...d.query, [field]: v } });
  const web: (field: string) => Set = (field) => (d, v) => ({
    ...d,
    webSearch: { providers: [], ...d.webSearch, [field]: v },
  });
  // Section, field, how its panel writes it, a value that differs, the value shown when none is saved.
  const FIELDS: [string, string, Set, unknown, unknown][] = [
    ['chat', 'auto-select switch', chat('autoSkill'), false, true],
    ['chat', 'invite switch', chat('autoSkillInvite'), false, true],
    ['chat', 'confidence threshold', chat('autoSkillThreshold'), 0.75, 0.6],
    ['appearance', 'theme', ui('theme'), 'carbon', 'paper-ink'],
    ['developer', 'developer mode', ui('developerMode'), true, false],
    ['developer', 'tool mode', (d, v) => ({ ...d, tovMode: v as FileSettings['tovMode'] }), 'expert', 'focused'],
    ['developer', 'pagination window', query('windowRows'), 500, 0],
    ['developer', 'row cap', query('maxRows'), 1000, 0],
    ['developer', 'call-graph depth', query('callgraphDepth'), 3, 0],
    ['coding', 'implementer', (d, v) => ({ ...d, coding: { implementer: v as 'pi' } }), 'pi', 'opencode'],
    ['models', 'OCR switch', (d, v) => ({ ...d, ocr: { ...d.ocr, enabled: v as boolean } }), true, false],
    ['websearch', 'web search switch', web('enabled'), true, false],
    ['websearch', 'page fetch switch', web('fetchEnabled'), false, true],
    ['websearch', 'identifier guard', web('identifierGuard'), 'deny', 'warn'],
  ];
  const nothingSaved: FileSettings = { providers: [] };

  it.each(FIELDS)('%s: %s, none saved, back to the shown default', (section, _field, set, other, shown) => {
    const changed = set(nothingSaved, other);
    expect([...dirtySections(changed, nothingSaved)]).toEqual([section]);
    const back = set(changed, shown);
    expect([...dirtySections(back, nothingSaved)]).toEqual([]);
    expect(documentDirty(back, nothingSaved)).toBe(false);
  });

  it.each(FIELDS)('%s: %s, back to the saved value', (section, _field, set, other, shown) => {
    const saved = set(nothingSaved, shown);
    const changed = set(saved, other);
    expect([...dirtySections(changed, saved)]).toEqual([section]);
    expect([...dirtySections(set(changed, shown), saved)]).toEqual([]);
    expect(documentDirty(set(changed, shown), saved)).toBe(false);
  });

  it.each<[string, string, (d: FileSettings) => FileSettings, (d: FileSettings) => FileSettings]>([
    [
      'providers',
      'a provider model',
      (d) => ({ ...d, providers: [{ ...d.providers[0], model: 'other' }] }),
      (d) => ({ ...d, providers: [{ ...d.providers[0], model: 'm' }] }),
    ],
    [
      'sap',
      'the active system',
      (d) => ({ ...d, sap: { systems: [], activeId: 'DEV' } }),
      ({ sap: _sap, ...d }) => ({ ...d, sap: { systems: [] } }),
    ],
  ])('%s: %s edited and put back', (section, _field, edit, undo) => {
    expect([...dirtySections(edit(base), base)]).toEqual([section]);
    expect(documentDirty(undo(edit(base)), base)).toBe(false);
  });
});

describe('every kind of field, written back as its panel writes it, is no change', () => {
  type Row = Record<string, unknown>;
  const saved: FileSettings = {
    ...base,
    sap: { systems: [{ id: 's', name: 'DEV', endpoint: 'dev:00', authMethod: 'password' }] },
  };
  const provider = (row: Row): FileSettings => ({ ...saved, providers: [{ ...base.providers[0], ...row }] });
  // Section, field kind, the document the panel writes once the field shows what it showed.
  it.each<[string, string, FileSettings]>([
    ['providers', 'a text typed and cleared where none was saved', provider({ apiVersion: '' })],
    ['providers', 'a list emptied where none was saved', provider({ customHeaders: [] })],
    ['providers', 'a list of a row emptied, beside another', provider({ customHeaders: [], parameters: [] })],
    [
      'providers',
      'a choice shown as derived from the row, written out',
      provider({ providerType: 'openai-compatible' }),
    ],
    ['providers', 'a field cleared to null', provider({ apiKeyHeader: null })],
    ['connectors', 'a list emptied where none was saved', { ...saved, connectors: [] }],
    ['websearch', 'a record of empty fields', { ...saved, webSearch: { providers: [], activeProviderId: '' } }],
    ['models', 'a record of an empty text', { ...saved, localLlm: { activeModelRef: '' } }],
    [
      'sap',
      'a system row written whole by its form',
      {
        ...saved,
        sap: {
          systems: [
            {
              id: 's',
              name: 'DEV',
              endpoint: 'dev:00',
              url: 'https://dev:44300',
              language: 'EN',
              insecure: false,
              active: true,
            },
          ],
        },
      },
    ],
  ])('%s: %s', (_section, _kind, written) => {
    expect([...dirtySections(written, saved)]).toEqual([]);
    expect(documentDirty(written, saved)).toBe(false);
  });

  it.each<[string, FileSettings, string]>([
    ['a text typed', provider({ apiVersion: '2024-01' }), 'providers'],
    ['a list given a row', provider({ customHeaders: [{ name: 'X', value: 'y' }] }), 'providers'],
    ['a derived choice set to another', provider({ providerType: 'mistral' }), 'providers'],
  ])('still marks %s', (_kind, written, section) => {
    expect([...dirtySections(written, saved)]).toEqual([section]);
  });
});
