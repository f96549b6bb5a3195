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
    ['OCR switch', (d) => ({ ...d, ocr: { enabled: false } }), ['models']],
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
