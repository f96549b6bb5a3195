// The side rail's two collapse switches: taken from each loaded settings document, and saved
// into it when the user flips one.
import { useCallback, useState } from 'react';
import type { FileSettings, UIPrefs } from '../api';
import type { SettingsDocument } from '../settings';

export interface RailPrefs {
  personasCollapsed: boolean;
  sidebarCollapsed: boolean;
  togglePersonasCollapsed(): void;
  toggleSidebarCollapsed(): void;
  /** Takes both switches from a freshly loaded document. */
  adoptRailPrefs(loaded: FileSettings): void;
}

export function useRailPrefs(settingsDocument: Pick<SettingsDocument, 'update'>): RailPrefs {
  const [personasCollapsed, setPersonasCollapsed] = useState(false);
  const [sidebarCollapsed, setSidebarCollapsed] = useState(false);
  const { update } = settingsDocument;

  const saveUIPref = useCallback(
    (pref: Partial<UIPrefs>) => update((loaded) => ({ ...loaded, ui: { ...loaded.ui, ...pref } })),
    [update],
  );

  const togglePersonasCollapsed = useCallback(() => {
    const next = !personasCollapsed;
    setPersonasCollapsed(next);
    saveUIPref({ personasCollapsed: next });
  }, [personasCollapsed, saveUIPref]);

  const toggleSidebarCollapsed = useCallback(() => {
    const next = !sidebarCollapsed;
    setSidebarCollapsed(next);
    saveUIPref({ sidebarCollapsed: next });
  }, [sidebarCollapsed, saveUIPref]);

  const adoptRailPrefs = useCallback((loaded: FileSettings) => {
    setPersonasCollapsed(loaded.ui?.personasCollapsed ?? false);
    setSidebarCollapsed(loaded.ui?.sidebarCollapsed ?? false);
  }, []);

  return { personasCollapsed, sidebarCollapsed, togglePersonasCollapsed, toggleSidebarCollapsed, adoptRailPrefs };
}
