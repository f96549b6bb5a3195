// Reading of loosely typed engine answers and the transport conversion shared by the
// engine-core and product operations.

import { TransportError } from '../core/errors';
import {
  failureError,
  isNetworkFailure,
  parseJSONOrUndefined,
  sendRaw,
  type RequestContext,
  type RequestSpec,
} from '../core/request';

/** The answer as a record; anything that is not a JSON object counts as an empty one. */
export function asRecord(value: unknown): Record<string, unknown> {
  return value !== null && typeof value === 'object' && !Array.isArray(value) ? (value as Record<string, unknown>) : {};
}

/** Reads a body tolerantly: empty, non-JSON or non-object bodies count as an empty object. */
export async function readRecord(res: Response): Promise<Record<string, unknown>> {
  return asRecord(parseJSONOrUndefined(await res.text()));
}

export function listOrEmpty<T>(value: unknown): T[] {
  return Array.isArray(value) ? (value as T[]) : [];
}

export function stringOrEmpty(value: unknown): string {
  return typeof value === 'string' ? value : '';
}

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
