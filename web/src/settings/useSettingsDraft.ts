// The settings frame's document: the working copy beside the engine's last confirmed copy,
// loaded on mount and on every refresh, written whole by Save.
import { useCallback, useEffect, useMemo, useRef, useState, type RefObject } from 'react';
import type { Client, FileSettings, ImplementerStatus } from '../api';
import { dirtySections, documentDirty, type DirtySections } from './model/dirty';
import { workingCopyAfterSave } from './model/merge';
import type { SettingsUpdate } from './panelContext';

export type SettingsDraftClient = Pick<Client, 'getSettings' | 'saveSettings' | 'getImplementerStatus' | 'getState'>;

export const SAVED_MESSAGE = 'All changes saved';

export interface SettingsDraft {
  settings: FileSettings | null;
  persisted: FileSettings | null;
  persistedRef: RefObject<FileSettings>;
  workspace: string;
  implementers: ImplementerStatus[];
  saving: boolean;
  savedMessage: string;
  dirty: boolean;
  dirtySections: DirtySections;
  draft(update: SettingsUpdate): void;
  setWorkingCopy(update: SettingsUpdate): void;
  adoptPersisted(doc: FileSettings): void;
  save(): void;
  discard(): void;
}

function messageOf(err: unknown): string {
  return err instanceof Error ? err.message : String(err);
}

function apply(update: SettingsUpdate, current: FileSettings | null): FileSettings | null {
  if (typeof update !== 'function') return update;
  return current ? update(current) : current;
}

export function useSettingsDraft(
  client: SettingsDraftClient,
  refreshKey: number,
  onSaved: (doc: FileSettings) => void,
): SettingsDraft {
  const [settings, setSettings] = useState<FileSettings | null>(null);
  const [persisted, setPersisted] = useState<FileSettings | null>(null);
  const [workspace, setWorkspace] = useState('');
  const [implementers, setImplementers] = useState<ImplementerStatus[]>([]);
  const [saving, setSaving] = useState(false);
  const [savedMessage, setSavedMessage] = useState('');

  // Read synchronously by Save and by panels that write on their own.
  const settingsRef = useRef<FileSettings | null>(null);
  settingsRef.current = settings;
  const persistedRef = useRef<FileSettings>(null as unknown as FileSettings);
  if (persisted) persistedRef.current = persisted;
  const savingRef = useRef(false);
  const alive = useRef(true);
  const onSavedRef = useRef(onSaved);
  onSavedRef.current = onSaved;

  useEffect(() => {
    alive.current = true;
    return () => {
      alive.current = false;
    };
  }, []);

  useEffect(() => {
    let current = true;
    // A failed load leaves the page loading; the other two fail soft.
    client.getSettings().then(
      (doc) => {
        if (!current) return;
        setPersisted(doc);
        setSettings(doc);
      },
      () => {},
    );
    client.getImplementerStatus().then(
      (list) => current && setImplementers(list),
      () => {},
    );
    client.getState().then(
      (state) => current && setWorkspace(state.workspace.root || state.workspace.id || ''),
      () => {},
    );
    return () => {
      current = false;
    };
  }, [client, refreshKey]);

  const draft = useCallback((update: SettingsUpdate) => {
    setSettings((current) => apply(update, current));
    setSavedMessage('');
  }, []);

  const setWorkingCopy = useCallback((update: SettingsUpdate) => {
    setSettings((current) => apply(update, current));
  }, []);

  const adoptPersisted = useCallback((doc: FileSettings) => {
    setPersisted(doc);
    setSettings(doc);
  }, []);

  const save = useCallback(() => {
    const sent = settingsRef.current;
    if (savingRef.current || !sent) return;
    savingRef.current = true;
    setSaving(true);
    setSavedMessage('');
    client
      .saveSettings(sent)
      .then(
        (answer) => {
          if (!alive.current) return;
          setPersisted(answer);
          const next = workingCopyAfterSave(sent, settingsRef.current ?? sent, answer);
          setSettings(next);
          // Edits made while saving keep the bar at "Unsaved changes".
          if (next === answer) setSavedMessage(SAVED_MESSAGE);
          onSavedRef.current(answer);
        },
        (err: unknown) => {
          if (alive.current) setSavedMessage(`save failed: ${messageOf(err)}`);
        },
      )
      .finally(() => {
        savingRef.current = false;
        if (alive.current) setSaving(false);
      });
  }, [client]);

  const discard = useCallback(() => {
    setSettings(persistedRef.current);
    setSavedMessage('');
  }, []);

  const sections = useMemo(() => dirtySections(settings, persisted), [settings, persisted]);
  const dirty = useMemo(() => documentDirty(settings, persisted), [settings, persisted]);

  return {
    settings,
    persisted,
    persistedRef,
    workspace,
    implementers,
    saving,
    savedMessage,
    dirty,
    dirtySections: sections,
    draft,
    setWorkingCopy,
    adoptPersisted,
    save,
    discard,
  };
}
