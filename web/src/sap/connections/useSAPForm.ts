// The connect form's draft: bound to one id, a stored row or a fresh manual one. A stored row's
// edits are written into the working copy as they are made, so a reload of the rows keeps them,
// and a row changed from outside (Discard, a load) is shown.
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

/** The row the form starts on: the active one, else the manual draft. */
function initialDraft(rows: readonly SAPSystem[], activeId: string | undefined, manualId: string): SAPSystem {
  const id = normalizeActiveSystem(rows, activeId);
  const row = rows.find((r) => r.id === id);
  return row ? loadDraftFrom(row) : emptySAPDraft(manualId);
}

export function useSAPForm(rows: readonly SAPSystem[], activeId: string | undefined): SAPForm {
  const [manualId] = useState(newSystemID);
  const [draft, setDraftState] = useState<SAPSystem>(() => initialDraft(rows, activeId, manualId));
  const [selectedId, setSelectedId] = useState(draft.id);
  const latest = useRef<SAPSystem>(draft);
  // Read by the effect below rather than its render's selection: a click may land before it runs.
  const loadedId = useRef(draft.id);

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
    const current = loadedId.current;
    if (rows.length === 0) {
      if (current !== manualId) {
        const draft = latest.current;
        show(draft.id === manualId ? normalizeSAPDraft(draft) : emptySAPDraft(manualId));
      }
      return;
    }
    const stored = rows.find((row) => row.id === current);
    if (stored) {
      // The working copy's row changed under the form (Discard, a load, a connect's answer):
      // the form shows it. Its own edits are in the row already, so they stay.
      const shown = loadDraftFrom(stored);
      if (JSON.stringify(shown) !== JSON.stringify(latest.current)) show(shown);
      return;
    }
    const id = normalizeActiveSystem(rows, activeId);
    const row = rows.find((r) => r.id === id);
    if (row) show(loadDraftFrom(row));
  }, [rows, activeId, manualId, show]);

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
