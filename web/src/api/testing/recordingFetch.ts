// A recording fake fetch for client tests: keeps every request and answers from a
// script, in order. When the script runs out it gives the standing answer, by
// default 200 with "{}".

import { createRequestContext, type ClientContext, type HttpBridgeClientOptions } from '../core/context';

export const TEST_BASE = 'http://engine.test';

export type BodyForm = 'none' | 'json' | 'multipart' | 'text';

export interface RecordedRequest {
  method: string;
  /** The whole address, base and query included. */
  url: string;
  /** The address without the base and the query. */
  path: string;
  query: URLSearchParams;
  /** Header names in lower case. */
  headers: Record<string, string>;
  bodyForm: BodyForm;
  /** Parsed JSON, the text, or the FormData of a multipart body; undefined without a body. */
  body: unknown;
  signal: AbortSignal | undefined;
  /** Sent to outlive the page. */
  keepalive: boolean;
  /** How the browser's cache was asked to take part. */
  cache: RequestCache | undefined;
}

/** A Response, a function making one, or a thrown network failure. */
export type ScriptedAnswer =
  Response | ((req: RecordedRequest) => Response | Promise<Response>) | { networkFailure: true };

export interface RecordingFetch {
  fetch: typeof fetch;
  requests: RecordedRequest[];
  /** The last request; throws when there is none. */
  last(): RecordedRequest;
  /** Appends answers to the script. */
  answer(...answers: ScriptedAnswer[]): void;
  /** Sets the standing answer given once the script is used up (a function: a Response is read only once). */
  otherwise(answer: ScriptedAnswer): void;
}

export const networkFailure: ScriptedAnswer = { networkFailure: true };

export function jsonResponse(body: unknown, status = 200, headers: Record<string, string> = {}): Response {
  return new Response(JSON.stringify(body), {
    status,
    headers: { 'Content-Type': 'application/json', ...headers },
  });
}

export function textResponse(text: string, status = 200, headers: Record<string, string> = {}): Response {
  return new Response(status === 204 ? null : text, { status, headers });
}

/** A byte stream giving each chunk in turn; strings are UTF-8 encoded. */
export function chunkedStream(chunks: ReadonlyArray<string | Uint8Array>): ReadableStream<Uint8Array> {
  const encoder = new TextEncoder();
  let i = 0;
  return new ReadableStream<Uint8Array>({
    pull(controller) {
      if (i >= chunks.length) {
        controller.close();
        return;
      }
      const chunk = chunks[i++];
      controller.enqueue(typeof chunk === 'string' ? encoder.encode(chunk) : chunk);
    },
  });
}

/**
 * The ways a byte stream's text may be cut for a test of chunk boundaries: in two at every byte,
 * and in pieces of every length from 1 to `longest` bytes.
 */
export function everyCut(text: string, longest = 9): Array<[string, Uint8Array[]]> {
  const bytes = new TextEncoder().encode(text);
  const cuts: Array<[string, Uint8Array[]]> = [];
  for (let at = 1; at < bytes.length; at++) cuts.push([`cut at byte ${at}`, [bytes.slice(0, at), bytes.slice(at)]]);
  for (let size = 1; size <= longest; size++) {
    const pieces: Uint8Array[] = [];
    for (let at = 0; at < bytes.length; at += size) pieces.push(bytes.slice(at, at + size));
    cuts.push([`pieces of ${size} bytes`, pieces]);
  }
  return cuts;
}

/** A server-sent-event answer whose body arrives in the given chunks. */
export function sseResponse(chunks: ReadonlyArray<string | Uint8Array>, status = 200): Response {
  return new Response(chunkedStream(chunks), {
    status,
    headers: { 'Content-Type': 'text/event-stream' },
  });
}

function abortError(): DOMException {
  return new DOMException('The operation was aborted.', 'AbortError');
}

async function recordBody(body: BodyInit | null | undefined): Promise<{ bodyForm: BodyForm; body: unknown }> {
  if (body === undefined || body === null) return { bodyForm: 'none', body: undefined };
  if (body instanceof FormData) return { bodyForm: 'multipart', body };
  // A ready-made JSON body is recorded as its text would be.
  if (body instanceof Blob) return recordBody(await body.text());
  if (typeof body === 'string') {
    try {
      return { bodyForm: 'json', body: JSON.parse(body) as unknown };
    } catch {
      return { bodyForm: 'text', body };
    }
  }
  return { bodyForm: 'text', body };
}

async function record(input: RequestInfo | URL, init: RequestInit | undefined, base: string): Promise<RecordedRequest> {
  const url = input instanceof Request ? input.url : String(input);
  const parsed = new URL(url, base);
  const headers: Record<string, string> = {};
  new Headers(init?.headers).forEach((value, key) => {
    headers[key] = value;
  });
  const relative = url.startsWith(base) ? url.slice(base.length) : url;
  return {
    method: (init?.method ?? 'GET').toUpperCase(),
    url,
    path: relative.split('?')[0],
    query: parsed.searchParams,
    headers,
    ...(await recordBody(init?.body)),
    signal: init?.signal ?? undefined,
    keepalive: init?.keepalive === true,
    cache: init?.cache,
  };
}

export function createRecordingFetch(script: ScriptedAnswer[] = [], base = TEST_BASE): RecordingFetch {
  const queue = [...script];
  const requests: RecordedRequest[] = [];
  let standing: ScriptedAnswer = () => jsonResponse({});

  const fake = async (input: RequestInfo | URL, init?: RequestInit): Promise<Response> => {
    const req = await record(input, init, base);
    requests.push(req);
    if (req.signal?.aborted) throw abortError();
    const next = queue.shift() ?? standing;
    if ('networkFailure' in next) throw new TypeError('Failed to fetch');
    const res = typeof next === 'function' ? await next(req) : next;
    if (req.signal?.aborted) throw abortError();
    return res;
  };

  return {
    fetch: fake as typeof fetch,
    requests,
    last() {
      const req = requests[requests.length - 1];
      if (!req) throw new Error('no request was sent');
      return req;
    },
    answer(...answers) {
      queue.push(...answers);
    },
    otherwise(answer) {
      standing = answer;
    },
  };
}

/** A client context over a recording fetch, for testing a surface factory directly. */
export function createTestContext(
  script: ScriptedAnswer[] = [],
  options: Omit<HttpBridgeClientOptions, 'fetch'> = {},
): { ctx: ClientContext; rec: RecordingFetch } {
  const base = options.base ?? TEST_BASE;
  const rec = createRecordingFetch(script, base);
  return { ctx: createRequestContext({ ...options, base, fetch: rec.fetch }), rec };
}

/**
 * The test client of one or more surface factories: each call builds them over a fresh context
 * whose fetch answers with `script`, and gives their operations as `c`.
 */
export function scriptedSurfaces<S>(create: (ctx: ClientContext) => S) {
  return (...script: ScriptedAnswer[]) => {
    const { ctx, rec } = createTestContext(script);
    return { c: create(ctx), ctx, rec };
  };
}
