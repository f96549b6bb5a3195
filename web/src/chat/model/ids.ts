// Identifiers and timestamps of the chat tree. Ids are random, never taken from the clock, so
// two made in the same millisecond differ.

function cryptoBytes(count: number): Uint8Array | null {
  const source = globalThis.crypto;
  return typeof source?.getRandomValues === 'function' ? source.getRandomValues(new Uint8Array(count)) : null;
}

function hex(bytes: ArrayLike<number>): string {
  let out = '';
  for (let i = 0; i < bytes.length; i += 1) out += bytes[i].toString(16).padStart(2, '0');
  return out;
}

/** Twelve lowercase hex digits from six random bytes; pseudo-random where no cryptographic source exists. */
function randomHex12(): string {
  const bytes = cryptoBytes(6) ?? Array.from({ length: 6 }, () => Math.floor(Math.random() * 256));
  return hex(bytes);
}

export function newWorkspaceId(): string {
  return `ws-${randomHex12()}`;
}

export function newChatId(): string {
  return `chat-${randomHex12()}`;
}

/** A turn id; always from the cryptographic source. */
export function rid(): string {
  return `t-${hex(crypto.getRandomValues(new Uint8Array(6)))}`;
}

/** The current time in UTC, ISO 8601 with milliseconds and a trailing "Z". */
export function nowIso(): string {
  return new Date().toISOString();
}
