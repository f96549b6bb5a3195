// Run control is bound to an approval request and a digest. A 409 (a stale
// request or a changed digest) is not a failure: its body is the run's current
// view, so the caller shows what the run waits for now.

import {
  checkAnswer,
  failureError,
  parseBoundedAnswer,
  readChecked,
  sendRaw,
  type AnswerSchema,
  type RequestContext,
  type RequestSpec,
} from '../core/request';
import type * as v from '../core/schema';

const CONFLICT = 409;

/**
 * Sends `spec` and answers the run view of a success or of a 409, each checked against `schema`;
 * other failures follow the operation's failure rule.
 */
export async function requestRunView<S extends AnswerSchema>(
  ctx: RequestContext,
  spec: RequestSpec,
  schema: S,
): Promise<v.InferOutput<S>> {
  const res = await sendRaw(ctx, spec);
  if (res.status === CONFLICT) {
    return checkAnswer(schema, parseBoundedAnswer(await res.text(), spec, CONFLICT), spec, CONFLICT);
  }
  if (!res.ok) throw await failureError(res, spec);
  return readChecked(res, spec, schema);
}
