// Run control is bound to an approval request and a digest. A 409 (a stale
// request or a changed digest) is not a failure: its body is the run's current
// view, so the caller shows what the run waits for now.

import {
  failureError,
  parseJSONOrUndefined,
  readErrorBody,
  sendRaw,
  type RequestContext,
  type RequestSpec,
} from '../core/request';

const CONFLICT = 409;

/**
 * Sends `spec` and answers the run view of a success or of a 409 (whose body
 * counts as {} when it is not JSON); other failures follow the operation's failure rule.
 * With `tolerant`, a success body that is not JSON also counts as {}.
 */
export async function requestRunView<T>(
  ctx: RequestContext,
  spec: RequestSpec,
  options: { tolerant?: boolean } = {},
): Promise<T> {
  const res = await sendRaw(ctx, spec);
  if (res.status === CONFLICT) return (await readErrorBody(res)) as T;
  if (!res.ok) throw await failureError(res, spec);
  if (!options.tolerant) return (await res.json()) as T;
  return (parseJSONOrUndefined(await res.text()) ?? {}) as T;
}
