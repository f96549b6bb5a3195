// The frame's settings document (the store every writer shares), and the theme it chooses.
import { useCallback, useEffect, useMemo, useSyncExternalStore } from 'react';
import type { Client, FileSettings } from '../api';
import { applyTheme, CACHED_THEME_KEY } from '../styles/themes';
import { SettingsStore, type DocumentChange } from './model/settingsStore';

export interface SettingsDocument {
  /** Null until the first load succeeded. */
  settings: FileSettings | null;
  /** What the settings view reads and writes through. */
  store: SettingsStore;
  /** Loads the document and keeps it; a failure leaves the kept one and rejects. */
  load(): Promise<FileSettings>;
  /** Keeps a document the engine answered, e.g. after the settings view saved. */
  replace(settings: FileSettings): void;
  /** Writes one change into the latest document and saves all of it; a failed save is ignored. */
  update(change: DocumentChange): void;
}

export function useSettingsDocument(client: Pick<Client, 'getSettings' | 'saveSettings'>): SettingsDocument {
  const store = useMemo(() => new SettingsStore(client), [client]);
  const subscribe = useCallback((changed: () => void) => store.subscribe(changed), [store]);
  const settings = useSyncExternalStore(subscribe, () => store.settings);

  // The cached theme stays until the settings arrive; then the settings decide.
  const settingsLoaded = settings !== null;
  const themeId = settings?.ui?.theme;
  useEffect(() => {
    if (!settingsLoaded) return;
    const applied = applyTheme(themeId);
    try {
      window.localStorage.setItem(CACHED_THEME_KEY, applied.id);
    } catch {
      // Storage may be disabled; the next start then paints the default first.
    }
  }, [settingsLoaded, themeId]);

  // Stable for the store's life, so hooks can depend on them.
  const load = useCallback(() => store.load(), [store]);
  const replace = useCallback((doc: FileSettings) => store.adopt(doc), [store]);
  const update = useCallback((change: DocumentChange) => store.update(change), [store]);
  return useMemo(() => ({ settings, store, load, replace, update }), [settings, store, load, replace, update]);
}
