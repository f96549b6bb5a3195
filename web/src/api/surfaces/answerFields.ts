// Answer shapes shared by several operations, and the transport conversion of the engine-core
// and product operations.

import * as v from '../core/schema';
import { TransportError } from '../core/errors';
import { failureError, isNetworkFailure, sendRaw, type RequestContext, type RequestSpec } from '../core/request';

/**
 * A list the engine answers with null (or nothing, or not JSON, when read tolerantly) while it
 * holds none: read as an empty list. Every other answer must be a list of checked rows.
 */
export const listOrNone = <S extends v.GenericSchema>(row: S) =>
  v.pipe(
    v.nullish(v.array(row)),
    v.transform((rows) => rows ?? []),
  );

/**
 * Like send, but a request that could not be sent at all fails with a TransportError
 * (the default message unless one is given), so callers can show their unreachable-engine guidance.
 */
export async function sendOrTransport(
  ctx: RequestContext,
  spec: RequestSpec,
  transportMessage?: string,
): Promise<Response> {
  let res: Response;
  try {
    res = await sendRaw(ctx, spec);
  } catch (err) {
    if (isNetworkFailure(err)) throw new TransportError(transportMessage);
    throw err;
  }
  if (!res.ok) throw await failureError(res, spec);
  return res;
}
