// The frame's settings document (the store every writer shares), and the theme it chooses.
import { useCallback, useEffect, useMemo, useSyncExternalStore } from 'react';
import type { Client, FileSettings } from '../api';
import { applyTheme, CACHED_THEME_KEY } from '../styles/themes';
import type { QuitWaiter } from '../desktop/useQuitOffer';
import { useAskBeforeLeaving } from '../ui';
import { SettingsStore, type DocumentChange, type SettingsStoreClient } from './model/settingsStore';

export interface SettingsDocument {
  /** Null until the first load succeeded. */
  settings: FileSettings | null;
  /** What the settings view reads and writes through. */
  store: SettingsStore;
  /** Loads the document and keeps it; a failure leaves the kept one and rejects. */
  load(): Promise<FileSettings>;
  /** A frame write: shown at once, then saved whole; a refused one is undone and reported. */
  update(change: DocumentChange): void;
  /** The chat's local model choice (empty: none); the engine stores it, a refusal is undone and reported. */
  chooseLocalModel(ref: string): void;
  /** The desktop program's end waits for the store's writes. */
  quitWaiter: QuitWaiter;
}

export type SettingsDocumentClient = SettingsStoreClient & Pick<Client, 'setActiveLocalLlm'>;

export function useSettingsDocument(client: SettingsDocumentClient): SettingsDocument {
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

  // A reload or a closed tab while a change is not stored asks first: nothing sends it as the page
  // goes. The desktop program's end waits for it (`quitWaiter`).
  useAskBeforeLeaving(useCallback(() => store.unsaved, [store]));

  // Stable for the store's life, so hooks can depend on them.
  const load = useCallback(() => store.load(), [store]);
  const update = useCallback((change: DocumentChange) => store.update(change), [store]);
  const chooseLocalModel = useCallback(
    (ref: string) => {
      store
        .changeOnEngine(() => client.setActiveLocalLlm(ref), {
          shown: (latest) => ({ ...latest, localLlm: { ...latest.localLlm, activeModelRef: ref } }),
          report: true,
        })
        .catch(() => {});
    },
    [store, client],
  );
  const quitWaiter = useMemo<QuitWaiter>(
    () => ({
      what: 'settings',
      flush: () => store.settled(),
      get unsaved() {
        return store.unsaved;
      },
    }),
    [store],
  );
  return useMemo(
    () => ({ settings, store, load, update, chooseLocalModel, quitWaiter }),
    [settings, store, load, update, chooseLocalModel, quitWaiter],
  );
}
