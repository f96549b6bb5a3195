// The one-time import of the systems the engine finds in the local SAP GUI landscape.
import { useEffect, useRef, type RefObject } from 'react';
import type { Client, FileSettings } from '../../api';
import type { ToastApi } from '../../ui';
import { mergeDiscoveredSystems, normalizeActiveSystem, sapRows } from '../model/systems';

export interface LandscapeImportDeps {
  client: Pick<Client, 'getSystems'>;
  /** The working copy at the moment of use. */
  workingCopy: RefObject<FileSettings>;
  /** Writes through the shared store; the answer becomes the baseline, newer edits stay on top. */
  save(edit: (working: FileSettings) => FileSettings): Promise<FileSettings>;
  setWorkingCopy(doc: FileSettings): void;
  onSaved(doc: FileSettings): void;
  toast: ToastApi | null;
}

export function useLandscapeImport(deps: LandscapeImportDeps) {
  const started = useRef(false);
  const alive = useRef(true);
  const depsRef = useRef(deps);
  depsRef.current = deps;

  useEffect(() => {
    alive.current = true;
    if (!started.current) {
      started.current = true;
      void runImport(depsRef, alive);
    }
    return () => {
      alive.current = false;
    };
  }, []);
}

async function runImport(depsRef: RefObject<LandscapeImportDeps>, alive: RefObject<boolean>) {
  const { client, toast } = depsRef.current;
  let found;
  try {
    found = await client.getSystems();
  } catch {
    return; // the table simply shows what is stored
  }
  if (!alive.current) return;
  if (found.systems.length === 0) {
    if (found.notice) toast?.push({ variant: 'info', text: found.notice });
    return;
  }
  const before = depsRef.current.workingCopy.current;
  const imported = (doc: FileSettings): FileSettings['sap'] => {
    const { systems } = mergeDiscoveredSystems(sapRows(doc.sap), found.systems);
    return { systems, activeId: normalizeActiveSystem(systems, doc.sap?.activeId) };
  };
  if (mergeDiscoveredSystems(sapRows(before.sap), found.systems).added === 0) return;
  try {
    // Merged into the document as it is when written, so rows stored meanwhile stay.
    depsRef.current.onSaved(await depsRef.current.save((working) => ({ ...working, sap: imported(working) })));
  } catch {
    // The discovered rows stay as unsaved edits, unless the user has moved on meanwhile.
    if (alive.current && depsRef.current.workingCopy.current === before) {
      depsRef.current.setWorkingCopy({ ...before, sap: imported(before) });
    }
  }
}
