import { describe, expect, it } from 'vitest';
import type { FileSettings } from '../../api';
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
      'an edited list wins whole',
      (d) => ({ ...d, providers: [{ ...d.providers[0], apiKey: 'sk-new' }] }),
      (d) => ({ ...d, providers: [{ ...d.providers[0], model: 'n' }] }),
      { providers: [{ id: 'p', baseUrl: 'http://localhost', model: 'm', apiKey: 'sk-new' }] },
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
