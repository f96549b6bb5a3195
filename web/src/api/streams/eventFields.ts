// Pieces every schema of pushed data (and of the stored turns) uses.

import * as v from '../core/schema';

/** An optional field: absent, or null as an engine writes an empty one, reads as absent. */
export function optional<S extends v.GenericSchema>(schema: S) {
  return v.pipe(
    v.nullish(schema),
    v.transform((value) => value ?? undefined),
  );
}

function isJSONObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** A JSON object of no fixed shape, taken as it is (not copied: tool arguments can be large). */
export const jsonObjectSchema = v.custom<Record<string, unknown>>(isJSONObject, 'a JSON object');
