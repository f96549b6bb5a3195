import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { FileSettings } from '../api';
import { useQuitOffer } from '../desktop/useQuitOffer';
import { deferred, type Deferred } from '../testing/deferred';
import { programEnds } from '../testing/programEnds';
import { useSettingsDocument, type SettingsDocumentClient } from './useSettingsDocument';

const LOADED: FileSettings = { providers: [], ui: { theme: 'paper-ink' } };

type WriteOutcome = 'stored' | 'refused' | 'stored within the wait' | 'hangs';

/** An engine whose first write ends as `outcome`; `answer` answers a write held so far. */
function engine(outcome: WriteOutcome) {
  let held = LOADED;
  const writes: Deferred<FileSettings>[] = [];
  const client: SettingsDocumentClient = {
    getSettings: vi.fn(() => Promise.resolve(structuredClone(held))),
    saveSettings: vi.fn((sent: FileSettings) => {
      if (outcome === 'refused') return Promise.reject(new Error('disk full'));
      const write = deferred<FileSettings>();
      writes.push(write);
      if (outcome === 'stored') write.resolve(sent);
      return write.promise.then(() => {
        held = structuredClone(sent);
        return structuredClone(sent);
      });
    }),
    setActiveLocalLlm: vi.fn(() => Promise.resolve()),
  };
  const answer = () => writes.shift()?.resolve(LOADED);
  return { client, answer };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('the desktop program ends while a frame write of the settings is on its way', () => {
  it.each<[WriteOutcome, string]>([
    ['stored', 'quit'],
    ['stored within the wait', 'quit'],
    // Refused: the engine's document is shown again and the refusal was told; nothing waits.
    ['refused', 'quit'],
    ['hangs', 'keep'],
  ])('a write %s: the program is told to %s', async (outcome, answer) => {
    const { client, answer: answerWrite } = engine(outcome);
    const { result } = renderHook(() => {
      const document = useSettingsDocument(client);
      return { document, offer: useQuitOffer([document.quitWaiter]) };
    });
    await act(() => result.current.document.load());
    act(() => result.current.document.update((doc) => ({ ...doc, ui: { ...doc.ui, sidebarCollapsed: true } })));
    expect(await programEnds(outcome === 'stored within the wait' ? answerWrite : undefined)).toBe(answer);
    expect(result.current.offer.unsaved).toEqual(answer === 'keep' ? ['settings'] : []);
  });

  it('a reload while the write is on its way asks first', async () => {
    const { result } = renderHook(() => useSettingsDocument(engine('hangs').client));
    await act(() => result.current.load());
    act(() => result.current.update((doc) => ({ ...doc, ui: { ...doc.ui, sidebarCollapsed: true } })));
    const event = new Event('beforeunload', { cancelable: true });
    window.dispatchEvent(event);
    expect(event.defaultPrevented).toBe(true);
  });
});
