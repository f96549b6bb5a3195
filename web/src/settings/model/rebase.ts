// Laying a writer's edits over a newer document. `mine` is `base` with the user's edits; the
// result is `theirs` with those edits on top: every part the user left as it was in `base`
// takes `theirs`, every edited part stays as edited (a removed field stays removed). Records
// are compared field by field; a list counts as one value.
import type { FileSettings } from '../../api';
import { sameContent } from './canonical';

function isRecord(value: unknown): value is Record<string, unknown> {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

function rebase(base: unknown, mine: unknown, theirs: unknown): unknown {
  if (sameContent(mine, base)) return theirs;
  if (!isRecord(base) || !isRecord(mine) || !isRecord(theirs)) return mine;
  const out: Record<string, unknown> = {};
  for (const key of new Set([...Object.keys(theirs), ...Object.keys(mine)])) {
    const value = rebase(base[key], mine[key], theirs[key]);
    if (value !== undefined) out[key] = value;
  }
  return out;
}

/** `theirs` with the edits that turned `base` into `mine`; `theirs` itself when there are none. */
export function rebaseEdits(base: FileSettings, mine: FileSettings, theirs: FileSettings): FileSettings {
  return rebase(base, mine, theirs) as FileSettings;
}
