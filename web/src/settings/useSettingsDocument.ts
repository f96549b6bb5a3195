// The settings document as last loaded or saved, and the theme it chooses.
import { useCallback, useEffect, useState } from 'react';
import type { Client, FileSettings } from '../api';
import { applyTheme, CACHED_THEME_KEY } from '../styles/themes';

export interface SettingsDocument {
  /** Null until the first load succeeded. */
  settings: FileSettings | null;
  /** Loads the document and keeps it; a failure leaves the kept one and rejects. */
  load(): Promise<FileSettings>;
  /** Keeps a document the engine answered, e.g. after the settings view saved. */
  replace(settings: FileSettings): void;
  /** Writes one change into the loaded document and saves all of it; a failed save is ignored. */
  update(change: (loaded: FileSettings) => FileSettings): void;
}

export function useSettingsDocument(client: Pick<Client, 'getSettings' | 'saveSettings'>): SettingsDocument {
  const [settings, setSettings] = useState<FileSettings | null>(null);

  const load = useCallback(
    () =>
      client.getSettings().then((loaded) => {
        setSettings(loaded);
        return loaded;
      }),
    [client],
  );

  const update = useCallback(
    (change: (loaded: FileSettings) => FileSettings) => {
      if (!settings) return;
      const next = change(settings);
      setSettings(next);
      client.saveSettings(next).catch(() => {});
    },
    [client, settings],
  );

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

  return { settings, load, replace: setSettings, update };
}
