// The settings view's working copy beside the baseline it was taken from. Both follow the
// shared document: when another writer changes it (the rail, an SAP connect, a reload), the
// baseline becomes the new document and the working copy keeps only the user's edits on top.
// Save, and the panels' own writes, go through the shared store onto the latest document, so
// their answers reach the frame even after the view was left; a Save that fails after the view
// was left is told where the user is, and its copies wait in the store for the next view.
import { useCallback, useEffect, useMemo, useRef, useState, useSyncExternalStore, type RefObject } from 'react';
import { type Client, type FileSettings, type ImplementerStatus, messageOf } from '../api';
import { dirtySections, documentDirty, type DirtySections } from './model/dirty';
import { rebaseEdits } from './model/rebase';
import type { ParkedCopies, SettingsStore } from './model/settingsStore';
import type { DocumentEdit, SettingsUpdate } from './panelContext';
import { useEngineRead, type EngineRead } from '../ui/views';

export type SettingsDraftClient = Pick<Client, 'getImplementerStatus' | 'getState'>;

export const SAVED_MESSAGE = 'All changes saved';

export interface SettingsDraft {
  settings: FileSettings | null;
  /** The document's read: its failure stands in the view until a read succeeds. */
  load: EngineRead<FileSettings>;
  persisted: FileSettings | null;
  persistedRef: RefObject<FileSettings>;
  workspace: string;
  /** The coding agents' availability; a failed read is shown in the Coding panel. */
  implementers: EngineRead<ImplementerStatus[]>;
  saving: boolean;
  /** A change of the document, made here or anywhere on the page, is on its way to the engine. */
  unstored: boolean;
  savedMessage: string;
  dirty: boolean;
  dirtySections: DirtySections;
  draft(update: SettingsUpdate): void;
  setWorkingCopy(update: SettingsUpdate): void;
  saveDocument(edit: DocumentEdit): Promise<FileSettings>;
  changeOnEngine: SettingsStore['changeOnEngine'];
  save(): void;
  discard(): void;
}

interface Copies {
  /** The baseline: the document the working copy was taken from. */
  base: FileSettings | null;
  working: FileSettings | null;
}

/** The token of one write: what the working copy was when it was sent. */
interface SaveToken {
  sent: FileSettings;
}

const unchanged: DocumentEdit = (doc) => doc;

/** A newer document as the baseline; unsaved edits stay on top of it. */
function adopted({ base, working }: Copies, doc: FileSettings): Copies {
  return { base: doc, working: base && working ? rebaseEdits(base, working, doc) : doc };
}

function apply(update: SettingsUpdate, current: FileSettings | null): FileSettings | null {
  if (typeof update !== 'function') return update;
  return current ? update(current) : current;
}

export function useSettingsDraft(
  client: SettingsDraftClient,
  store: SettingsStore,
  refreshKey: number,
  onSaved: (doc: FileSettings) => void,
): SettingsDraft {
  // Kept in a ref as well, so edits, answers and Save all read the latest copies synchronously.
  const copiesRef = useRef<Copies>({ base: null, working: null });
  const [copies, setCopies] = useState<Copies>(copiesRef.current);
  const [saving, setSaving] = useState(false);
  const [savedMessage, setSavedMessage] = useState('');

  const persistedRef = useRef<FileSettings>(null as unknown as FileSettings);
  // The Save on its way, if any.
  const saveOnItsWay = useRef<Promise<FileSettings> | null>(null);
  const ownWrites = useRef(new Set<SaveToken>());
  const onSavedRef = useRef(onSaved);
  onSavedRef.current = onSaved;

  const commit = useCallback((next: Copies) => {
    copiesRef.current = next;
    if (next.base) persistedRef.current = next.base;
    setCopies(next);
  }, []);

  // A view left while its Save is on its way leaves its copies to the next view, still unsaved,
  // until the engine stored them, and that Save's failure to the store to report.
  useEffect(
    () => () => {
      const { base, working } = copiesRef.current;
      const onItsWay = saveOnItsWay.current;
      if (!onItsWay || !base || !working) return;
      const parked: ParkedCopies = { base, working };
      store.park(parked);
      onItsWay.then(() => store.unpark(parked)).catch((err: unknown) => store.reportFailure(err));
    },
    [store],
  );

  useEffect(
    () =>
      store.subscribe((doc, origin) => {
        const { base, working } = copiesRef.current;
        if (!base || !working) return;
        // The answer to one of this view's writes: what was sent is saved, later edits stay on top.
        const token = ownWrites.current.has(origin as SaveToken) ? (origin as SaveToken) : null;
        commit({ base: doc, working: rebaseEdits(token ? token.sent : base, working, doc) });
      }),
    [store, commit],
  );

  // A view opened while an older one's Save was under way takes that Save's copies when it fails,
  // unless it holds edits of its own.
  useEffect(
    () =>
      store.subscribeParked(() => {
        const { base, working } = copiesRef.current;
        if (!base || !working || documentDirty(working, base)) return;
        const parked = store.takeParked();
        if (parked) commit(adopted(parked, base));
      }),
    [store, commit],
  );

  // A failed load is shown where the document would be, with a way to ask again; the other two
  // fail soft.
  // eslint-disable-next-line react-hooks/exhaustive-deps -- refreshKey: every change reads again
  const load = useEngineRead(() => store.load(), [store, refreshKey], {
    onAnswer: (doc) => {
      // The copies of a view whose Save failed after it was left come back, still unsaved.
      const parked = copiesRef.current.base ? null : store.takeParked();
      commit(adopted(parked ?? copiesRef.current, doc));
    },
  });
  // eslint-disable-next-line react-hooks/exhaustive-deps -- refreshKey: every change reads again
  const implementerRead = useEngineRead(() => client.getImplementerStatus(), [client, refreshKey]);
  // One object while the read stands still, so a keystroke does not redraw the memoised panels.
  const { data: implementerData, loading: implementersLoading, failed: implementersFailed } = implementerRead;
  const implementers = useMemo(
    () => implementerRead,
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the read's functions never change
    [implementerData, implementersLoading, implementersFailed, implementerRead.error],
  );
  // eslint-disable-next-line react-hooks/exhaustive-deps -- refreshKey: every change reads again
  const state = useEngineRead(() => client.getState(), [client, refreshKey]).data;
  const workspace = state ? state.workspace.root || state.workspace.id || '' : '';

  const setWorkingCopy = useCallback(
    (update: SettingsUpdate) => {
      const { base, working } = copiesRef.current;
      commit({ base, working: apply(update, working) });
    },
    [commit],
  );

  const draft = useCallback(
    (update: SettingsUpdate) => {
      setWorkingCopy(update);
      setSavedMessage('');
    },
    [setWorkingCopy],
  );

  /** Writes the working copy, changed by `edit`, over the latest document. */
  const write = useCallback(
    (edit: DocumentEdit) => {
      const { base, working } = copiesRef.current;
      if (!base || !working) return Promise.reject(new Error('settings not loaded'));
      const token: SaveToken = { sent: working };
      ownWrites.current.add(token);
      return store
        .save((latest) => edit(rebaseEdits(base, working, latest)), token)
        .finally(() => ownWrites.current.delete(token));
    },
    [store],
  );

  const changeOnEngine = useCallback<SettingsStore['changeOnEngine']>(
    (operation, options) => store.changeOnEngine(operation, options),
    [store],
  );

  const save = useCallback(() => {
    const { base, working } = copiesRef.current;
    if (saveOnItsWay.current || !base || !working) return;
    setSaving(true);
    setSavedMessage('');
    const onItsWay = write(unchanged);
    saveOnItsWay.current = onItsWay;
    onItsWay
      .then((answer) => {
        // Edits made while saving keep the bar at "Unsaved changes".
        const { base: now, working: edited } = copiesRef.current;
        if (edited === now) setSavedMessage(SAVED_MESSAGE);
        onSavedRef.current(answer);
      })
      // Once the view is gone these change nothing: its leave handed the failure to the store.
      .catch((err: unknown) => setSavedMessage(`save failed: ${messageOf(err)}`))
      .finally(() => {
        saveOnItsWay.current = null;
        setSaving(false);
      });
  }, [write]);

  const discard = useCallback(() => {
    const { base } = copiesRef.current;
    commit({ base, working: base });
    setSavedMessage('');
  }, [commit]);

  const unstored = useSyncExternalStore(store.subscribeStatus, () => store.unsaved);
  const { base: persisted, working: settings } = copies;
  const sections = useMemo(() => dirtySections(settings, persisted), [settings, persisted]);
  const dirty = useMemo(() => documentDirty(settings, persisted), [settings, persisted]);

  return {
    settings,
    load,
    persisted,
    persistedRef,
    workspace,
    implementers,
    saving,
    unstored,
    savedMessage,
    dirty,
    dirtySections: sections,
    draft,
    setWorkingCopy,
    saveDocument: write,
    changeOnEngine,
    save,
    discard,
  };
}
