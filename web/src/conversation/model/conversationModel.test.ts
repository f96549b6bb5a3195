import { describe, expect, it } from 'vitest';
import type { Agent, FileSettings, SAPSystem, Skill } from '../../api';
import { chooseModel, modelChoice } from './modelChoice';
import { mindTurns, saveFailureStatus, saveStatusOf } from './saveToMind';
import { chatStartContent, CONNECT_STARTERS, PROJECT_STARTERS, SYSTEM_STARTERS } from './starters';
import {
  attachedSystemIds,
  noConnectedHint,
  offeredSystems,
  resolveSystemLabel,
  storedSystemIdsAfterPick,
} from './systems';

const skill = {
  id: 's',
  title: 'Code Review',
  icon: '🔍',
  description: 'Reviews code.',
  starters: ['a', 'b', 'c', 'd', 'e'],
} as Skill;
const agent = { id: 'a', title: 'Architect', icon: '🏗️', description: 'Plans.', starters: [] } as unknown as Agent;

describe('the start screen', () => {
  it.each([
    ['an agent over everything', { agent, skill, systemLabel: 'DEV (100)', projectId: 'p' }, 'Architect is ready.', 0],
    ['a skill over a project', { skill, systemLabel: 'DEV (100)', projectId: 'p' }, 'Code Review is ready.', 4],
    ['a project over a system', { systemLabel: 'DEV (100)', projectId: 'p' }, 'Continue defining the ABAP project.', 4],
    ['a system', { systemLabel: 'DEV (100)', projectId: '' }, 'What would you like to inspect in DEV (100)?', 4],
    ['nothing', { systemLabel: '', projectId: '' }, 'Connect a system to start exploring SAP.', 4],
  ])('%s', (_case, input, heading, starters) => {
    const content = chatStartContent(input);
    expect(content.heading).toBe(heading);
    expect(content.starters).toHaveLength(starters);
  });

  it('offers the specialist first four starters under its kind, else the fixed tables', () => {
    expect(
      chatStartContent({ skill, systemLabel: '', projectId: '' }).starters.map((s) => [s.category, s.text]),
    ).toEqual([
      ['Skill', 'a'],
      ['Skill', 'b'],
      ['Skill', 'c'],
      ['Skill', 'd'],
    ]);
    expect(chatStartContent({ systemLabel: '', projectId: 'p' }).starters).toBe(PROJECT_STARTERS);
    expect(chatStartContent({ systemLabel: 'QA', projectId: '' }).starters).toBe(SYSTEM_STARTERS);
    expect(chatStartContent({ systemLabel: '', projectId: '' }).starters).toBe(CONNECT_STARTERS);
  });
});

const system = (id: string, extra: Partial<SAPSystem> = {}) => ({ id, name: id.toUpperCase(), ...extra }) as SAPSystem;

describe('offered systems', () => {
  const connectable = [system('dev', { client: '100' }), system('qa'), system('off', { active: false })];

  it('offers every active system before the first status answer, then only connected ones', () => {
    expect(offeredSystems(connectable, null).map((s) => s.id)).toEqual(['dev', 'qa']);
    expect(offeredSystems(connectable, new Set(['qa', 'off'])).map((s) => s.id)).toEqual(['qa']);
  });

  it('sends only the stored systems that are offered, in the chat order', () => {
    expect(attachedSystemIds(['qa', 'gone', 'dev'], [system('dev'), system('qa')])).toEqual(['qa', 'dev']);
  });

  // The chat stores DEV, PRD and QA where it matters; PRD is offline, so the picker shows the rest.
  it.each([
    ['adding QA keeps the offline PRD', ['dev', 'prd'], ['dev', 'qa'], ['dev', 'prd', 'qa']],
    ['removing DEV keeps PRD in its place', ['dev', 'prd', 'qa'], ['qa'], ['qa', 'prd']],
    ['pinning QA first keeps PRD in its place', ['dev', 'prd', 'qa'], ['qa', 'dev'], ['qa', 'prd', 'dev']],
    ['removing the last shown keeps PRD alone', ['prd', 'dev'], [], ['prd']],
  ])('a pick changes only the shown ids: %s', (_case, stored, picked, after) => {
    expect(storedSystemIdsAfterPick(stored, [system('dev'), system('qa')], picked)).toEqual(after);
  });

  it('hints at connecting when systems exist but none is connected', () => {
    expect(noConnectedHint(connectable, [])).toBe('No connected SAP system — connect one in Settings');
    expect(noConnectedHint([system('off', { active: false })], [])).toBeUndefined();
    expect(noConnectedHint(connectable, [system('dev')])).toBeUndefined();
  });

  it.each([
    [undefined, ''],
    ['dev', 'DEV (100)'],
    ['unknown', 'unknown'],
  ])('labels the system id %s as %o', (id, label) => {
    expect(resolveSystemLabel(connectable, id)).toBe(label);
  });
});

describe('the model menu', () => {
  const settings = {
    providers: [{ id: 'p', providerType: 'openai', model: 'gpt-4o-mini', models: ['gpt-4o-mini', 'gpt-4o'] }],
    activeProviderId: 'p',
  } as unknown as FileSettings;
  const local = [{ id: 'm', name: 'Llama 3.2 1B', url: '', ref: 'llama3.2:1b', type: 'llm' as const }];

  it('groups the default, the local models and the provider models', () => {
    const choice = modelChoice({ settings, override: '', localRef: '', localOptions: local });
    expect(choice.groups).toEqual([
      { label: 'Default', options: [{ value: '', label: 'Default (gpt-4o-mini)' }] },
      { label: 'Local · Ollama', options: [{ value: 'local::llama3.2:1b', label: 'Llama 3.2 1B' }] },
      {
        label: 'Openai',
        options: [
          { value: 'gpt-4o-mini', label: 'gpt-4o-mini' },
          { value: 'gpt-4o', label: 'gpt-4o' },
        ],
      },
    ]);
    expect([choice.triggerModel, choice.triggerProvider]).toEqual(['Default', 'Openai']);
  });

  it('shows and sends an override that the provider no longer lists as the default', () => {
    const choice = modelChoice({ settings, override: 'gpt-3', localRef: '', localOptions: [] });
    expect([choice.effectiveOverride, choice.value, choice.triggerModel, choice.activeModelId]).toEqual([
      '',
      '',
      'Default',
      'gpt-4o-mini',
    ]);
  });

  it('shows a local model by name, and the engine is told when it is chosen or left', () => {
    const choice = modelChoice({ settings, override: '', localRef: 'llama3.2:1b', localOptions: local });
    expect([choice.value, choice.triggerModel, choice.triggerProvider]).toEqual([
      'local::llama3.2:1b',
      'Llama 3.2 1B',
      'Local',
    ]);
    expect(chooseModel('local::llama3.2:1b', '')).toEqual({
      localRef: 'llama3.2:1b',
      override: '',
      tellEngine: 'llama3.2:1b',
    });
    expect(chooseModel('gpt-4o', 'llama3.2:1b')).toEqual({ localRef: '', override: 'gpt-4o', tellEngine: '' });
    expect(chooseModel('gpt-4o', '')).toEqual({ localRef: '', override: 'gpt-4o', tellEngine: undefined });
  });
});

describe('Save to My Mind', () => {
  it('leaves out blank turns', () => {
    expect(
      mindTurns([
        { id: '1', role: 'user', content: '  ' },
        { id: '2', role: 'assistant', content: 'An answer' },
      ]),
    ).toEqual([{ role: 'assistant', content: 'An answer' }]);
  });

  it.each([
    [saveStatusOf({ ok: true }), 'ok', 'Saved to Mind — recall it later by asking the assistant.'],
    [saveStatusOf({ ok: false, error: 'no model' }), 'error', 'no model'],
    [saveStatusOf({ ok: false }), 'error', 'Could not summarize this chat.'],
    [saveFailureStatus(new Error('')), 'error', 'Mind unavailable.'],
  ])('reports %o', (status, kind, text) => {
    expect(status).toEqual({ kind, text });
  });
});
