import { describe, expect, it } from 'vitest';
import type { FlowBudgetPauseEvent, StateResponse, ToolEvent } from '../api';
import {
  bootedWith,
  engineSessionReducer,
  INITIAL_ENGINE_SESSION,
  type EngineSessionAction,
  type EngineSessionState,
} from './engineSessionState';

const persona = (id: string) => ({
  id,
  displayName: id,
  description: '',
  scopes: [],
  safetyLabel: '',
  readOnly: false,
  guardedWrite: false,
});
const answer = (personaId?: string): StateResponse => ({
  engine: { state: 'ready', personaId, sidecarBinary: '/opt/tov' } as StateResponse['engine'],
  workspace: { id: 'w' },
  personas: [persona('reader'), persona('writer')],
});
const pause = (pauseId: string) => ({ pauseId }) as FlowBudgetPauseEvent;
const run = (actions: EngineSessionAction[], from: EngineSessionState = INITIAL_ENGINE_SESSION) =>
  actions.reduce(engineSessionReducer, from);

describe('the engine session', () => {
  it.each([
    ['the engine names one', [bootedWith(answer('writer'))], 'writer'],
    ['the engine names none: the first persona', [bootedWith(answer())], 'reader'],
    [
      'a later boot keeps the page own choice',
      [bootedWith(answer('reader')), { type: 'persona-switched', id: 'writer' }, bootedWith(answer('reader'))],
      'writer',
    ],
  ] as [string, EngineSessionAction[], string][])('chooses the access mode when %s', (_case, actions, active) => {
    expect(run(actions).activeId).toBe(active);
  });

  it('a boot answer without its engine record fails where the answer is read, not in the reducer', () => {
    expect(() => bootedWith({ personas: [] } as unknown as StateResponse)).toThrow(TypeError);
  });

  it('a boot failure is shown until the next boot begins', () => {
    const failed = run([{ type: 'boot-failed', message: 'state: 500' }]);
    expect(failed.error).toBe('failed to load state: state: 500');
    expect(run([{ type: 'boot-started' }], failed).error).toBeNull();
  });

  it("a live state without the tool server's binary keeps the one known", () => {
    const booted = run([bootedWith(answer())]);
    const changed = run(
      [{ type: 'engine-changed', view: { state: 'starting' } as unknown as StateResponse['engine'] }],
      booted,
    );
    expect(changed).toMatchObject({ engineState: 'starting', sidecarBinary: '/opt/tov', startupError: '' });
    expect(run([{ type: 'engine-shut-down' }], changed).engineState).toBe('stopped');
  });

  it('keeps only the newest 200 tool events', () => {
    const events = Array.from({ length: 205 }, (_, i) => ({
      type: 'tool-event',
      event: { id: i } as unknown as ToolEvent,
    }));
    const { activity } = run(events as EngineSessionAction[]);
    expect(activity).toHaveLength(200);
    expect(activity[0]).toEqual({ id: 5 });
  });

  it('an access-mode switch that failed says why until the next one begins', () => {
    const failed = run([{ type: 'persona-switch-failed', message: 'refused' }]);
    expect(failed.personaError).toBe('refused');
    expect(run([{ type: 'persona-switch-started' }], failed).personaError).toBe('');
  });

  it.each([
    ['brings the banner back', [], 'p1'],
    ['keeps a pause that came meanwhile', [{ type: 'budget-paused', pause: pause('p2') }], 'p2'],
  ] as [string, EngineSessionAction[], string][])(
    'a budget answer the engine did not take %s and says why',
    (_case, meanwhile, shown) => {
      const state = run([
        { type: 'budget-paused', pause: pause('p1') },
        { type: 'budget-answered' },
        ...meanwhile,
        { type: 'budget-answer-failed', pause: pause('p1'), message: 'gone' },
      ]);
      expect(state.flowBudgetPause?.pauseId).toBe(shown);
      expect(state.flowBudgetFailure).toBe('Budget answer not sent: gone');
    },
  );
});
