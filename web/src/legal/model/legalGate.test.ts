import { describe, expect, it, vi } from 'vitest';
import type { FileSettings } from '../../api';
import { acceptLegalTerms, shouldShowLegalGate } from './legalGate';

describe('shouldShowLegalGate', () => {
  it.each([
    ['demo mode', true, true, undefined, false],
    ['settings not loaded', false, false, undefined, false],
    ['never accepted', false, true, undefined, true],
    ['an empty timestamp', false, true, '', true],
    ['accepted before', false, true, '2026-01-01T00:00:00.000Z', false],
  ])('%s', (_case, demo, loaded, at, shown) => {
    expect(shouldShowLegalGate(demo, loaded, at)).toBe(shown);
  });
});

describe('acceptLegalTerms', () => {
  it('writes the time into ui and keeps the rest of the document', () => {
    const loaded: FileSettings = { providers: [], ui: { theme: 'carbon' } } as unknown as FileSettings;
    let saved: FileSettings | undefined;
    acceptLegalTerms(
      { settings: loaded, update: (change) => (saved = change(loaded)) },
      new Date(Date.UTC(2026, 7, 17, 9, 30, 0, 5)),
    );
    expect(saved).toEqual({ providers: [], ui: { theme: 'carbon', legalAcknowledgedAt: '2026-08-17T09:30:00.005Z' } });
  });

  it('does nothing before the settings loaded', () => {
    const update = vi.fn();
    acceptLegalTerms({ settings: null, update });
    expect(update).not.toHaveBeenCalled();
  });
});
