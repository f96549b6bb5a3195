// Reading of loosely typed engine answers and the transport conversion shared by the
// engine-core and product operations.

import { TransportError } from '../core/errors';
import {
  failureError,
  isNetworkFailure,
  parseJSONOrUndefined,
  send,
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

/**
 * What an answer's field must hold for the callers that read it: a JSON type (with "?" the field
 * may also be absent), one of a few texts, or a record with fields of its own.
 */
export type FieldCheck =
  'string' | 'string?' | 'boolean?' | readonly string[] | { readonly [field: string]: FieldCheck };

export type FieldChecks<T> = { readonly [K in keyof T]?: FieldCheck };

/** Why `value` fails `check` at `path`, or null when it holds. */
function fieldFault(value: unknown, check: FieldCheck, path: string): string | null {
  if (typeof check === 'string') {
    const optional = check.endsWith('?');
    if (value === undefined || value === null) return optional ? null : `missing ${path}`;
    return typeof value === check.replace('?', '') ? null : `invalid ${path}`;
  }
  if (value === undefined || value === null) return `missing ${path}`;
  if (isTextChoice(check)) return typeof value === 'string' && check.includes(value) ? null : `invalid ${path}`;
  if (typeof value !== 'object' || Array.isArray(value)) return `invalid ${path}`;
  return recordFault(value as Record<string, unknown>, check, `${path}.`);
}

function isTextChoice(check: FieldCheck): check is readonly string[] {
  return Array.isArray(check);
}

function recordFault(record: Record<string, unknown>, checks: FieldChecks<unknown>, prefix: string): string | null {
  for (const [field, check] of Object.entries(checks as Record<string, FieldCheck>)) {
    const fault = fieldFault(record[field], check, prefix + field);
    if (fault) return fault;
  }
  return null;
}

/**
 * Sends the request and reads a JSON answer whose fields hold what `checks` names. An answer of
 * another shape fails the operation like a failure status does (its label, the operation's error
 * kind), with "<label>: invalid answer" or "<label>: missing|invalid <field>", so that a caller shows
 * a message instead of drawing a value its type promised and the engine did not send.
 */
export async function requestChecked<T>(ctx: RequestContext, spec: RequestSpec, checks: FieldChecks<T>): Promise<T> {
  const res = await send(ctx, spec);
  // A body that is not JSON still fails with the platform's parse error.
  const body = (await res.json()) as unknown;
  const fault =
    body === null || typeof body !== 'object' || Array.isArray(body)
      ? 'invalid answer'
      : recordFault(body as Record<string, unknown>, checks, '');
  if (fault === null) return body as T;
  const message = `${spec.label}: ${fault}`;
  throw spec.errorKind ? new spec.errorKind(message, res.status) : new Error(message);
}
