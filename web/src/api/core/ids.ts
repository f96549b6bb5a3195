/** A correlation id: "req-" and six random bytes as twelve lowercase hex digits. */
export function newRequestID(): string {
  const bytes = crypto.getRandomValues(new Uint8Array(6));
  let hex = '';
  for (const b of bytes) hex += b.toString(16).padStart(2, '0');
  return `req-${hex}`;
}
