// Pieces of the answer and event schemas several wire records share.

import * as v from '../core/schema';

/** A flag of a tolerant answer: true only when the answer says exactly true, false when it lacks it. */
export const exactlyTrue = v.optional(
  v.pipe(
    v.unknown(),
    v.transform((value) => value === true),
  ),
  false,
);

/** An optional field of a tolerant answer: of the wrong type it counts as absent. */
export const absentIfWrong = <S extends v.GenericSchema>(schema: S) =>
  v.optional(v.fallback(v.optional(schema), undefined));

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
