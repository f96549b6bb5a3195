// The connect form's draft: bound to one id, a stored row or a fresh manual one, loaded once per
// selection so a reload of the rows never undoes edits in progress.
import { useCallback, useEffect, useRef, useState, type RefObject } from 'react';
import type { SAPSystem } from '../../api';
import { emptySAPDraft, loadDraftFrom, newSystemID, normalizeActiveSystem, normalizeSAPDraft } from '../model/systems';

export interface SAPForm {
  manualId: string;
  selectedId: string;
  draft: SAPSystem;
  /** The draft as of the last update, ahead of the screen. */
  latest: RefObject<SAPSystem>;
  /** Merges a change into the latest draft; answers the new draft. */
  update(patch: Partial<SAPSystem>): SAPSystem;
  /** Shows `row` as it is (already loaded) and binds the form to its id. */
  show(row: SAPSystem): void;
}

export function useSAPForm(rows: readonly SAPSystem[], activeId: string | undefined): SAPForm {
  const [manualId] = useState(newSystemID);
  const [selectedId, setSelectedId] = useState('');
  const [draft, setDraftState] = useState<SAPSystem>(() => emptySAPDraft(manualId));
  const latest = useRef<SAPSystem>(draft);
  const loadedId = useRef('');

  const setDraft = useCallback((next: SAPSystem) => {
    latest.current = next;
    setDraftState(next);
  }, []);

  const show = useCallback(
    (row: SAPSystem) => {
      loadedId.current = row.id;
      setSelectedId(row.id);
      setDraft(row);
    },
    [setDraft],
  );

  useEffect(() => {
    if (rows.length === 0) {
      if (selectedId !== manualId) setSelectedId(manualId);
      if (loadedId.current !== manualId) {
        loadedId.current = manualId;
        const current = latest.current;
        setDraft(current.id === manualId ? normalizeSAPDraft(current) : emptySAPDraft(manualId));
      }
      return;
    }
    const selected = rows.find((row) => row.id === selectedId);
    if (!selected) {
      const id = normalizeActiveSystem(rows, activeId);
      const row = rows.find((r) => r.id === id);
      if (row) show(loadDraftFrom(row));
      return;
    }
    if (loadedId.current !== selected.id) show(loadDraftFrom(selected));
  }, [rows, activeId, selectedId, manualId, show, setDraft]);

  const update = useCallback(
    (patch: Partial<SAPSystem>) => {
      const next = normalizeSAPDraft({ ...latest.current, ...patch });
      setDraft(next);
      return next;
    },
    [setDraft],
  );

  return { manualId, selectedId, draft, latest, update, show };
}
