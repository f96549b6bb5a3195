// Pieces of the answer schemas several wire records share.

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
