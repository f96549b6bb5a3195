import { act, renderHook } from '@testing-library/react';
import { useCallback, useState } from 'react';
import { describe, expect, it } from 'vitest';
import type { FileSettings } from '../api';
import { useRailPrefs } from './useRailPrefs';

type DocumentChange = (latest: FileSettings) => FileSettings;

const LOADED: FileSettings = { providers: [], ui: { theme: 'paper-ink', personasCollapsed: true } };

/** The rail over a document that shows each frame write at once, as the settings store does. */
function useRailOverDocument(writes: DocumentChange[]) {
  const [settings, setSettings] = useState<FileSettings | null>(null);
  const update = useCallback(
    (change: DocumentChange) => {
      writes.push(change);
      setSettings((shown) => shown && change(shown));
    },
    [writes],
  );
  return { rail: useRailPrefs({ settings, update }), settings, load: () => setSettings(LOADED) };
}

describe('the rail switches flipped before the settings document has loaded', () => {
  it('are saved into the document once it loads, over its older value, and stay shown', () => {
    const writes: DocumentChange[] = [];
    const hook = renderHook(() => useRailOverDocument(writes));
    act(() => hook.result.current.rail.toggleSidebarCollapsed());
    expect([hook.result.current.rail.sidebarCollapsed, writes.length]).toEqual([true, 0]);

    act(() => hook.result.current.load());
    expect(hook.result.current.rail).toMatchObject({ sidebarCollapsed: true, personasCollapsed: true });
    expect(writes).toHaveLength(1);
    expect(hook.result.current.settings?.ui).toEqual({
      theme: 'paper-ink',
      personasCollapsed: true,
      sidebarCollapsed: true,
    });

    // Written once: a later flip is the document's own.
    act(() => hook.result.current.rail.toggleSidebarCollapsed());
    expect([hook.result.current.rail.sidebarCollapsed, writes.length]).toEqual([false, 2]);
  });
});
