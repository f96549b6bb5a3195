// The one-time import of the systems the engine finds in the local SAP GUI landscape, read once
// per showing of the panel.
import { useRef, type RefObject } from 'react';
import type { Client, FileSettings, SystemsResponse } from '../../api';
import type { ToastApi } from '../../ui';
import { useEngineRead } from '../../ui/views';
import { mergeDiscoveredSystems, normalizeActiveSystem, sapRows } from '../model/systems';

export interface LandscapeImportDeps {
  client: Pick<Client, 'getSystems'>;
  /** The working copy at the moment of use. */
  workingCopy: RefObject<FileSettings>;
  /** Writes through the shared store; the answer becomes the baseline, newer edits stay on top. */
  save(edit: (working: FileSettings) => FileSettings): Promise<FileSettings>;
  /** Changes the settings view's working copy as it is then (the panel may be gone). */
  setWorkingCopy(update: (working: FileSettings) => FileSettings): void;
  onSaved(doc: FileSettings): void;
  toast: ToastApi | null;
}

export function useLandscapeImport(deps: LandscapeImportDeps) {
  const depsRef = useRef(deps);
  depsRef.current = deps;
  // A failed read leaves the table showing what is stored.
  useEngineRead(() => depsRef.current.client.getSystems(), [], {
    onAnswer: (found) => void importFound(depsRef.current, found),
  });
}

async function importFound(deps: LandscapeImportDeps, found: SystemsResponse) {
  if (found.systems.length === 0) {
    if (found.notice) deps.toast?.push({ variant: 'info', text: found.notice });
    return;
  }
  const before = deps.workingCopy.current;
  const imported = (doc: FileSettings): FileSettings['sap'] => {
    const { systems } = mergeDiscoveredSystems(sapRows(doc.sap), found.systems);
    return { systems, activeId: normalizeActiveSystem(systems, doc.sap?.activeId) };
  };
  if (mergeDiscoveredSystems(sapRows(before.sap), found.systems).added === 0) return;
  try {
    // Merged into the document as it is when written, so rows stored meanwhile stay.
    deps.onSaved(await deps.save((working) => ({ ...working, sap: imported(working) })));
  } catch {
    // The discovered rows stay as unsaved edits, unless the user has changed the copy meanwhile.
    deps.setWorkingCopy((working) => (working === before ? { ...before, sap: imported(before) } : working));
  }
}
