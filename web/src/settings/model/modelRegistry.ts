// Edits of the local model registry and of the active model of each type.
import type { FileSettings, ModelRegistryEntry, ModelType } from '../../api';
import { normalizeModelRef } from './ocrCatalog';
import { newRowId } from './rowIds';

export type AddModelResult = { ok: true; doc: FileSettings; message: string } | { ok: false; message: string };

export function addModel(doc: FileSettings, name: string, url: string, type: ModelType): AddModelResult {
  const trimmedName = name.trim();
  if (trimmedName === '') return { ok: false, message: 'Enter a model name.' };
  const ref = normalizeModelRef(url);
  if (!ref) return { ok: false, message: 'Enter a valid Hugging Face URL or model name.' };
  if ((doc.models ?? []).some((m) => m.ref === ref)) return { ok: false, message: `${ref} is already in the list.` };
  const entry: ModelRegistryEntry = {
    id: newRowId('mdl-'),
    name: trimmedName,
    url: url.trim(),
    ref,
    type,
    engine: 'ollama',
  };
  return {
    ok: true,
    doc: { ...doc, models: [...(doc.models ?? []), entry] },
    message: `Added ${trimmedName}. Save to keep.`,
  };
}

export function activeRefOf(doc: FileSettings, type: ModelType): string {
  return (type === 'ocr' ? doc.ocr?.model : doc.localLlm?.activeModelRef) ?? '';
}

export function isActiveModel(doc: FileSettings, entry: ModelRegistryEntry): boolean {
  return entry.ref !== '' && activeRefOf(doc, entry.type) === entry.ref;
}

function withActiveRef(doc: FileSettings, type: ModelType, ref: string): FileSettings {
  return type === 'ocr' ? { ...doc, ocr: { ...doc.ocr, model: ref } } : { ...doc, localLlm: { activeModelRef: ref } };
}

export function chooseActiveModel(doc: FileSettings, entry: ModelRegistryEntry): FileSettings {
  return withActiveRef(doc, entry.type, entry.ref);
}

/** A row that changes type stops being the active model of its old type. */
export function changeModelType(doc: FileSettings, id: string, type: ModelType): FileSettings {
  const entry = doc.models?.find((m) => m.id === id);
  if (!entry || entry.type === type) return doc;
  const cleared = isActiveModel(doc, entry) ? withActiveRef(doc, entry.type, '') : doc;
  return { ...cleared, models: (doc.models ?? []).map((m) => (m.id === id ? { ...m, type } : m)) };
}

/** The entry leaves the registry, and the active reference that pointed at it is cleared. */
export function removeModel(doc: FileSettings, id: string): FileSettings {
  const entry = doc.models?.find((m) => m.id === id);
  if (!entry) return doc;
  const cleared = isActiveModel(doc, entry) ? withActiveRef(doc, entry.type, '') : doc;
  return { ...cleared, models: (doc.models ?? []).filter((m) => m.id !== id) };
}
