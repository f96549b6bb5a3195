import { describe, expect, it } from 'vitest';
import { KNOWN_FLAG_KEYS, flagEnabled, settingsFlag, viewFlag } from './featureFlags';

describe('flagEnabled', () => {
  it.each([
    [{ 'ui.view.chat': false }, 'ui.view.chat', true],
    [{ 'ui.view.mind': false }, 'ui.view.mind', false],
    [{ 'ui.view.mind': false }, 'ui.view.flow', true],
    [{}, 'ui.chat.planMode', true],
    [{ 'ui.chat.planMode': true }, 'ui.chat.planMode', true],
    [{ 'ui.settings.sap': false }, settingsFlag('sap'), false],
    [{ 'some.unknown.key': false }, 'some.unknown.key', false],
  ])('%j / %s → %s', (flags, key, expected) => {
    expect(flagEnabled(flags, key)).toBe(expected);
  });

  it('treats a missing map as everything on', () => {
    expect(flagEnabled(undefined, viewFlag('mind'))).toBe(true);
    expect(flagEnabled(null, 'ui.feedback.sendFeedback')).toBe(true);
  });
});

it('knows the 30 keys: views, settings sections, then the three features', () => {
  expect(KNOWN_FLAG_KEYS).toHaveLength(30);
  expect(new Set(KNOWN_FLAG_KEYS).size).toBe(30);
  expect(KNOWN_FLAG_KEYS.slice(0, 3)).toEqual(['ui.view.chat', 'ui.view.skills', 'ui.view.agents']);
  expect(KNOWN_FLAG_KEYS[15]).toBe('ui.view.legal');
  expect(KNOWN_FLAG_KEYS[16]).toBe('ui.settings.providers');
  expect(KNOWN_FLAG_KEYS.slice(-4)).toEqual([
    'ui.settings.developer',
    'ui.chat.planMode',
    'ui.feedback.reportProblem',
    'ui.feedback.sendFeedback',
  ]);
});
