// Laying a writer's edits over a newer document. `mine` is `base` with the user's edits; the
// result is `theirs` with those edits on top: every part the user left as it was in `base`
// takes `theirs`, every edited part stays as edited (a removed field stays removed). Records
// are compared field by field. A list of records with ids (providers, SAP systems, connectors,
// models, headers, …) is merged by row: their rows, with the rows the user added or removed on
// top, and a row the user edited merged field by field; any other list counts as one value.
import type { FileSettings } from '../../api';
import { sameContent } from './canonical';

type Row = Record<string, unknown> & { id: string };

function isRecord(value: unknown): value is Record<string, unknown> {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

/** The rows by id when every item is a record with its own string id, else null. */
function rowsById(value: unknown): Map<string, Row> | null {
  if (!Array.isArray(value)) return null;
  const rows = new Map<string, Row>();
  for (const item of value) {
    if (!isRecord(item) || typeof item.id !== 'string' || rows.has(item.id)) return null;
    rows.set(item.id, item as Row);
  }
  return rows;
}

function rebaseRows(base: unknown, mine: unknown, theirs: unknown): unknown[] | null {
  // An absent list reads as an empty one, so a list the user started counts as rows added.
  const baseRows = rowsById(base ?? []);
  const mineRows = rowsById(mine ?? []);
  const theirRows = rowsById(theirs ?? []);
  // A list the user removed stays removed.
  if (!baseRows || !mineRows || !theirRows || mine === undefined) return null;
  const out: unknown[] = [];
  for (const [id, their] of theirRows) {
    const was = baseRows.get(id);
    const now = mineRows.get(id);
    if (!was)
      out.push(now ?? their); // added there (or by both: the user's row)
    else if (!now)
      continue; // removed by the user
    // An edited row: the user's fields over theirs, so what the engine changed meanwhile (a stored credential) stays.
    else out.push(sameContent(now, was) ? their : rebase(was, now, their));
  }
  for (const [id, now] of mineRows) {
    if (theirRows.has(id)) continue;
    const was = baseRows.get(id);
    // Added by the user, or edited here while removed there: kept. Untouched and removed there: gone.
    if (!was || !sameContent(now, was)) out.push(now);
  }
  return out;
}

function rebase(base: unknown, mine: unknown, theirs: unknown): unknown {
  if (sameContent(mine, base)) return theirs;
  const rows = rebaseRows(base, mine, theirs);
  if (rows) return rows;
  if (!isRecord(base) || !isRecord(mine) || !isRecord(theirs)) return mine;
  const out: Record<string, unknown> = {};
  for (const key of new Set([...Object.keys(theirs), ...Object.keys(mine)])) {
    const value = rebase(base[key], mine[key], theirs[key]);
    if (value !== undefined) out[key] = value;
  }
  return out;
}

/** An id that names a row of `rows`: `chosen`, else `fallback`, else the first row's, else "". */
function existingId(
  rows: readonly { id: string }[] | undefined,
  chosen: string | undefined,
  fallback: string | undefined,
) {
  const known = (id: string | undefined) => id !== undefined && id !== '' && (rows ?? []).some((row) => row.id === id);
  if (known(chosen)) return chosen as string;
  if (known(fallback)) return fallback as string;
  return rows?.[0]?.id ?? '';
}

/** `theirs` with the edits that turned `base` into `mine`; `theirs` itself when there are none. */
export function rebaseEdits(base: FileSettings, mine: FileSettings, theirs: FileSettings): FileSettings {
  const doc = rebase(base, mine, theirs) as FileSettings;
  if (doc === theirs) return doc;
  // The merged rows may no longer hold the row an active id named.
  const out = { ...doc };
  if (out.sap && out.sap.activeId !== undefined) {
    const activeId = existingId(out.sap.systems, out.sap.activeId, theirs.sap?.activeId);
    if (activeId !== out.sap.activeId) out.sap = { ...out.sap, activeId };
  }
  if (out.activeProviderId !== undefined) {
    const activeProviderId = existingId(out.providers, out.activeProviderId, theirs.activeProviderId);
    if (activeProviderId !== out.activeProviderId) out.activeProviderId = activeProviderId;
  }
  return out;
}
