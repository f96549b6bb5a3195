// What the settings frame gives every section panel. Panels from other areas read it through
// useSettingsPanel; it holds the working copy, the baseline and the frame's callbacks.
import { createContext, useContext, type RefObject } from 'react';
import type { Client, FileSettings } from '../api';
import type { ToastApi } from '../ui';
import type { SettingsStore } from './model/settingsStore';
import type { SettingsSection } from './sections';

export type SettingsUpdate = FileSettings | ((current: FileSettings) => FileSettings);

/** Builds the document to write from the working copy. */
export type DocumentEdit = (working: FileSettings) => FileSettings;

export interface SettingsPanelContextValue {
  /** The working copy. */
  settings: FileSettings;
  /** Every panel edit: replaces the working copy and clears the saved message. */
  draft(update: SettingsUpdate): void;
  /** The last document the engine confirmed, read at the moment of use. */
  persistedRef: RefObject<FileSettings>;
  /**
   * For panels that write on their own (connect, import): writes the working copy changed by
   * `edit` through the shared store; the answer becomes the baseline, edits made meanwhile stay
   * on top, the saved message stays.
   */
  saveDocument(edit: DocumentEdit): Promise<FileSettings>;
  /**
   * Runs an engine operation that may change the document on the engine's side (a connect);
   * whatever its outcome, the engine's document becomes the baseline, unsaved edits stay on top.
   */
  changeOnEngine: SettingsStore['changeOnEngine'];
  /** The document the engine holds, as last read or answered. */
  engineDocument(): FileSettings | null;
  /** Replaces the working copy without touching the saved message (answers of panel requests). */
  setWorkingCopy(update: SettingsUpdate): void;
  section: SettingsSection;
  toast: ToastApi | null;
  /** The engine's workspace folder, else its id; "—" while unknown. */
  workspace: string;
  client: Client;
  onSaved(doc: FileSettings): void;
  onConnected?: () => void;
  onStartSAPWizard?: () => void;
}

export const SettingsPanelContext = createContext<SettingsPanelContextValue | null>(null);

export function useSettingsPanel(): SettingsPanelContextValue {
  const value = useContext(SettingsPanelContext);
  if (!value) throw new Error('useSettingsPanel requires the settings frame');
  return value;
}
