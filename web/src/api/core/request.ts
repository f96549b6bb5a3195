// Request conventions shared by every operation: the address, the body forms, the rules that
// turn a failure status into an error and the check of every answer against its schema.

import * as v from './schema';
import { JSONLimitError, parseBoundedJSON } from './boundedJSON';

export type FailureRule = 'status' | 'message' | 'message-nonempty';
/** Constructor of an area error: new (message: string, status: number) => Error & { status: number } */
export type AreaErrorClass = new (message: string, status: number) => Error & { status: number };
export type QueryValue = string | number | boolean | null | undefined;

export interface RequestContext {
  readonly base: string;
  readonly fetch: typeof fetch;
  readonly WebSocket: typeof WebSocket;
  readonly EventSource: typeof EventSource;
  /** True when requests go through the platform's own fetch, so a worker may send them as well. */
  readonly platformFetch?: boolean;
  /** Sends with the learned-profile token rules (Content-Type for bodies, Authorization when a token). */
  authedFetch(path: string, init?: RequestInit): Promise<Response>;
}

export interface RequestSpec {
  method?: 'GET' | 'POST' | 'PUT' | 'PATCH' | 'DELETE';
  /** Begins with "/api/"; identifier segments already encoded with seg(). */
  path: string;
  /** null and undefined values are left out. */
  query?: Record<string, QueryValue>;
  /** Form encoding (space -> "+") instead of URL-component encoding. */
  formQuery?: boolean;
  /** JSON body; undefined fields are left out of the text. */
  json?: unknown;
  /** A JSON body already encoded (sent as it is, instead of `json`). */
  jsonBody?: Blob;
  /** Multipart form with the one part "file"; the browser sets the content type. */
  upload?: Blob;
  uploadName?: string;
  signal?: AbortSignal;
  /** Failure label, e.g. "state". */
  label: string;
  rule: FailureRule;
  /** Area error kind; plain Error when absent. */
  errorKind?: AreaErrorClass;
  /** A JSON-list failure body takes the label form. */
  listBodyLabel?: boolean;
  /** Send through ctx.authedFetch. */
  authed?: boolean;
  /** The request outlives the page, when its body fits the browser's limit for that. */
  keepalive?: boolean;
}

/** Browsers refuse a keepalive request whose body passes 64 KiB; a larger one goes as a plain request. */
export const KEEPALIVE_BODY_LIMIT = 64 * 1024;

/** Encodes one identifier path segment. */
export function seg(value: string | number): string {
  return encodeURIComponent(String(value));
}

function encodeQuery(query: Record<string, QueryValue> | undefined, form = false): string {
  if (!query) return '';
  const entries = Object.entries(query).filter(
    (entry): entry is [string, string | number | boolean] => entry[1] !== null && entry[1] !== undefined,
  );
  if (entries.length === 0) return '';
  if (form) {
    const params = new URLSearchParams();
    for (const [key, value] of entries) params.append(key, String(value));
    return `?${params.toString()}`;
  }
  return `?${entries.map(([key, value]) => `${encodeURIComponent(key)}=${encodeURIComponent(String(value))}`).join('&')}`;
}

/** The path with its query, without the base. */
function pathWithQuery(spec: Pick<RequestSpec, 'path' | 'query' | 'formQuery'>): string {
  return spec.path + encodeQuery(spec.query, spec.formQuery === true);
}

export function buildUrl(ctx: RequestContext, spec: Pick<RequestSpec, 'path' | 'query' | 'formQuery'>): string {
  return ctx.base + pathWithQuery(spec);
}

function fitsKeepalive(body: RequestInit['body']): boolean {
  if (body === undefined) return true;
  if (body instanceof Blob) return body.size <= KEEPALIVE_BODY_LIMIT;
  return typeof body === 'string' && new TextEncoder().encode(body).length <= KEEPALIVE_BODY_LIMIT;
}

/** How the request is sent (without the base and the token of an authed one). */
export function requestInit(spec: RequestSpec): RequestInit {
  // Past the browser's cache: every answer is the engine's state now, and a read of an address
  // would otherwise wait behind a write to it that has not been answered (a hung save's retry).
  const init: RequestInit = { method: spec.method ?? 'GET', cache: 'no-store' };
  if (spec.upload !== undefined) {
    const form = new FormData();
    const name = spec.uploadName ?? (spec.upload instanceof File ? spec.upload.name : undefined);
    if (name === undefined) form.append('file', spec.upload);
    else form.append('file', spec.upload, name);
    init.body = form;
  } else if (spec.jsonBody !== undefined) {
    init.headers = { 'Content-Type': 'application/json' };
    init.body = spec.jsonBody;
  } else if (spec.json !== undefined) {
    init.headers = { 'Content-Type': 'application/json' };
    init.body = JSON.stringify(spec.json);
  }
  if (spec.keepalive && fitsKeepalive(init.body)) init.keepalive = true;
  if (spec.signal) init.signal = spec.signal;
  return init;
}

/**
 * Reads a failure body as JSON (non-JSON, or JSON past the limits, counts as {}); exported for
 * operations with their own status handling.
 */
export async function readErrorBody(res: Response): Promise<unknown> {
  try {
    return parseBoundedJSON(await res.text());
  } catch {
    return {};
  }
}

export function labelMessage(label: string, status: number): string {
  return `${label}: ${status}`;
}

function makeError(spec: RequestSpec, message: string, status: number): Error {
  return spec.errorKind ? new spec.errorKind(message, status) : new Error(message);
}

/** The message of rules "message" and "message-nonempty" for an already read failure body. */
export function engineMessage(
  body: unknown,
  label: string,
  status: number,
  options: { nonEmpty?: boolean; listBodyLabel?: boolean } = {},
): string {
  if (options.listBodyLabel && Array.isArray(body)) return labelMessage(label, status);
  const error = body !== null && typeof body === 'object' ? (body as { error?: unknown }).error : undefined;
  if (typeof error === 'string' && (error !== '' || !options.nonEmpty)) return error;
  return labelMessage(label, status);
}

/** The error of a failed answer under its failure rule. Reads the body only for the message rules. */
export async function failureError(res: Response, spec: RequestSpec): Promise<Error> {
  if (spec.rule === 'status') return makeError(spec, labelMessage(spec.label, res.status), res.status);
  const body = await readErrorBody(res);
  const message = engineMessage(body, spec.label, res.status, {
    nonEmpty: spec.rule === 'message-nonempty',
    listBodyLabel: spec.listBodyLabel,
  });
  return makeError(spec, message, res.status);
}

/** Sends the request without looking at the status; network failures pass through unchanged. */
export function sendRaw(ctx: RequestContext, spec: RequestSpec): Promise<Response> {
  const init = requestInit(spec);
  return spec.authed ? ctx.authedFetch(pathWithQuery(spec), init) : ctx.fetch(buildUrl(ctx, spec), init);
}

/** Sends the request and turns a non-success status into the error of its rule; resolves with the Response. */
export async function send(ctx: RequestContext, spec: RequestSpec): Promise<Response> {
  const res = await sendRaw(ctx, spec);
  if (!res.ok) throw await failureError(res, spec);
  return res;
}

/**
 * send, for a read whose 404 means "nothing there yet" (an artifact not written): gives undefined
 * for a 404; any other failure status is the error of its rule, as `send`'s.
 */
export async function sendUnlessAbsent(ctx: RequestContext, spec: RequestSpec): Promise<Response | undefined> {
  const res = await sendRaw(ctx, spec);
  if (res.status === 404) return undefined;
  if (!res.ok) throw await failureError(res, spec);
  return res;
}

/** The schema an answer is checked against; its output is what the operation gives. */
export type AnswerSchema = v.GenericSchema<unknown, unknown>;

/** The message of an answer that failed its check: the label form of the failure rules. */
export function invalidAnswerMessage(label: string): string {
  return `${label}: invalid answer`;
}

/** The error of an answer that failed its check, of the kind and status an HTTP failure of the operation has. */
export function invalidAnswer(spec: Pick<RequestSpec, 'label' | 'errorKind'>, status: number): Error {
  const message = invalidAnswerMessage(spec.label);
  return spec.errorKind ? new spec.errorKind(message, status) : new Error(message);
}

/**
 * Checks an already parsed answer; a value that does not pass fails with the operation's
 * invalid-answer error. `status` is the answer's HTTP status.
 */
export function checkAnswer<S extends AnswerSchema>(
  schema: S,
  value: unknown,
  spec: Pick<RequestSpec, 'label' | 'errorKind'>,
  status = 200,
): v.InferOutput<S> {
  const checked = v.safeParse(schema, value);
  if (!checked.success) throw invalidAnswer(spec, status);
  return checked.output as v.InferOutput<S>;
}

/** Parses answer text within the limits; a text past them fails with the operation's invalid-answer error. */
export function parseBoundedAnswer(
  text: string,
  spec: Pick<RequestSpec, 'label' | 'errorKind'>,
  status = 200,
): unknown {
  try {
    return parseBoundedJSON(text);
  } catch (err) {
    if (err instanceof JSONLimitError) throw invalidAnswer(spec, status);
    throw err;
  }
}

/** Reads a successful answer's body and checks it; a body that is not JSON fails with the platform's parse error. */
export async function readChecked<S extends AnswerSchema>(
  res: Response,
  spec: Pick<RequestSpec, 'label' | 'errorKind'>,
  schema: S,
): Promise<v.InferOutput<S>> {
  return checkAnswer(schema, parseBoundedAnswer(await res.text(), spec, res.status), spec, res.status);
}

/**
 * Reads a tolerant answer's body: empty or non-JSON text, or text past the limits, counts as
 * undefined, for the schema to give its defaults (a tolerant schema never fails).
 */
export async function readTolerant<S extends AnswerSchema>(
  res: Response,
  spec: Pick<RequestSpec, 'label' | 'errorKind'>,
  schema: S,
): Promise<v.InferOutput<S>> {
  let value: unknown;
  try {
    value = parseBoundedJSON(await res.text());
  } catch {
    value = undefined;
  }
  return checkAnswer(schema, value, spec, res.status);
}

/** send, parse the body as JSON within the limits and check it against `schema`. */
export async function requestJSON<S extends AnswerSchema>(
  ctx: RequestContext,
  spec: RequestSpec,
  schema: S,
): Promise<v.InferOutput<S>> {
  return readChecked(await send(ctx, spec), spec, schema);
}

/** send and read the answer tolerantly (see readTolerant). */
export async function requestTolerant<S extends AnswerSchema>(
  ctx: RequestContext,
  spec: RequestSpec,
  schema: S,
): Promise<v.InferOutput<S>> {
  return readTolerant(await send(ctx, spec), spec, schema);
}

/** send and do not read the body (an empty 200 or a 204 is a success). */
export async function requestVoid(ctx: RequestContext, spec: RequestSpec): Promise<void> {
  await send(ctx, spec);
}

/** send and read the body as text. */
export async function requestText(ctx: RequestContext, spec: RequestSpec): Promise<string> {
  const res = await send(ctx, spec);
  return res.text();
}

/** The platform's failure of a request that could not be sent at all (fetch rejects with a TypeError). */
export function isNetworkFailure(err: unknown): boolean {
  return err instanceof TypeError;
}

/** The platform's abort error (a DOMException or Error named "AbortError"). */
export function isAbortError(err: unknown): boolean {
  return (err instanceof DOMException || err instanceof Error) && err.name === 'AbortError';
}
