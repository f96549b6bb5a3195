// The side rail's two collapse switches. Once the settings document is loaded they are its
// fields (a flip is shown at once and saved; a refused save flips back to what the engine
// holds); before that they are the page's own, and what the user flipped then is saved into the
// document once it has loaded, not dropped for the document's older value.
import { useCallback, useEffect, useState } from 'react';
import type { UIPrefs } from '../api';
import type { SettingsDocument } from '../settings';

export interface RailPrefs {
  personasCollapsed: boolean;
  sidebarCollapsed: boolean;
  togglePersonasCollapsed(): void;
  toggleSidebarCollapsed(): void;
}

type RailPref = 'personasCollapsed' | 'sidebarCollapsed';

export function useRailPrefs(settingsDocument: Pick<SettingsDocument, 'settings' | 'update'>): RailPrefs {
  const [own, setOwn] = useState<Pick<UIPrefs, RailPref>>({});
  const { settings, update } = settingsDocument;
  const prefs = settings ? { ...settings.ui, ...own } : own;
  const personasCollapsed = prefs?.personasCollapsed ?? false;
  const sidebarCollapsed = prefs?.sidebarCollapsed ?? false;

  const toggle = useCallback(
    (pref: RailPref, next: boolean) => {
      if (!settings) setOwn((current) => ({ ...current, [pref]: next }));
      else update((loaded) => ({ ...loaded, ui: { ...loaded.ui, [pref]: next } }));
    },
    [settings, update],
  );

  useEffect(() => {
    if (!settings || Object.keys(own).length === 0) return;
    setOwn({});
    update((loaded) => ({ ...loaded, ui: { ...loaded.ui, ...own } }));
  }, [settings, own, update]);

  const togglePersonasCollapsed = useCallback(
    () => toggle('personasCollapsed', !personasCollapsed),
    [toggle, personasCollapsed],
  );
  const toggleSidebarCollapsed = useCallback(
    () => toggle('sidebarCollapsed', !sidebarCollapsed),
    [toggle, sidebarCollapsed],
  );

  return { personasCollapsed, sidebarCollapsed, togglePersonasCollapsed, toggleSidebarCollapsed };
}
