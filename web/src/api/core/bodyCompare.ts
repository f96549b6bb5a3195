// Whether the engine's chat tree body is still the one a page knew, and the answer of a read that
// tells only that: the same comparison serves the read in the page and the read in a worker.
import { messageOf } from './errors';

/** A body's SHA-256 where the page may use WebCrypto (worked out off the JavaScript thread); kept per Blob. */
const digests = new WeakMap<Blob, Promise<ArrayBuffer>>();
function digestOf(blob: Blob, subtle: SubtleCrypto): Promise<ArrayBuffer> {
  let digest = digests.get(blob);
  if (!digest) {
    digest = blob.arrayBuffer().then((bytes) => subtle.digest('SHA-256', bytes));
    digests.set(blob, digest);
  }
  return digest;
}

export function sameWords(left: ArrayBuffer, right: ArrayBuffer): boolean {
  if (left.byteLength !== right.byteLength) return false;
  const words = Math.floor(left.byteLength / 4);
  const l32 = new Uint32Array(left, 0, words);
  const r32 = new Uint32Array(right, 0, words);
  for (let i = 0; i < words; i += 1) if (l32[i] !== r32[i]) return false;
  const l8 = new Uint8Array(left);
  const r8 = new Uint8Array(right);
  for (let i = words * 4; i < l8.length; i += 1) if (l8[i] !== r8[i]) return false;
  return true;
}

/** Bodies from this size on are compared by digest: comparing them word by word would hold the page up. */
export const DIGEST_FROM_BYTES = 1024 * 1024;

/** Whether two bodies hold the same bytes: large ones by their digests where the page may use WebCrypto. */
export async function sameBytes(a: Blob, b: Blob): Promise<boolean> {
  if (a === b) return true;
  if (a.size !== b.size) return false;
  const subtle = globalThis.crypto?.subtle;
  if (subtle && a.size >= DIGEST_FROM_BYTES) {
    try {
      const [left, right] = await Promise.all([digestOf(a, subtle), digestOf(b, subtle)]);
      return sameWords(left, right);
    } catch {
      // A page that may not use WebCrypto compares the bytes themselves.
    }
  }
  const [left, right] = await Promise.all([a.arrayBuffer(), b.arrayBuffer()]);
  return sameWords(left, right);
}

/** `body`, or undefined when it holds the bytes of `known`. */
export async function changedBody(body: Blob, known: Blob | undefined): Promise<Blob | undefined> {
  return known !== undefined && (await sameBytes(body, known)) ? undefined : body;
}

/** A read of the engine's copy handed to the worker: where and how to send it, and the body the page knows. */
export interface BodyReadRequest {
  id: number;
  url: string;
  init: RequestInit;
  known?: Blob;
}

/** Ends the worker's read of that id: the page stopped waiting for it. */
export interface BodyReadCancel {
  id: number;
  cancel: true;
}

/** The worker's answer: the same bytes as the known body, the body when it differs, or why there is none. */
export type BodyReadAnswer =
  | { id: number; same: true }
  | { id: number; same: false; body: Blob }
  | { id: number; status: number }
  | { id: number; failed: 'network' | 'other'; message: string };

function failure(id: number, err: unknown): BodyReadAnswer {
  return {
    id,
    failed: err instanceof TypeError ? 'network' : 'other',
    message: messageOf(err),
  };
}

/** Sends the read, compares the answer with the known body and says only what the page needs. */
export async function answerBodyRead(request: BodyReadRequest, send: typeof fetch): Promise<BodyReadAnswer> {
  const { id } = request;
  let res: Response;
  try {
    res = await send(request.url, request.init);
  } catch (err) {
    return failure(id, err);
  }
  if (!res.ok) return { id, status: res.status };
  try {
    const body = await changedBody(await res.blob(), request.known);
    return body === undefined ? { id, same: true } : { id, same: false, body };
  } catch (err) {
    return failure(id, err);
  }
}
