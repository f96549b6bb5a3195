// Answers of the demo engine are deep copies, and so is everything it keeps from a
// caller: nobody can change the demo's state through a reference.

export function copy<T>(value: T): T {
  return structuredClone(value);
}

/** The platform's abort error, as a request whose signal fired fails with. */
export function abortError(message = 'Aborted'): DOMException {
  return new DOMException(message, 'AbortError');
}

export function throwIfAborted(signal: AbortSignal | undefined, message = 'Aborted'): void {
  if (signal?.aborted) throw abortError(message);
}

/** One turn of the event loop, as a zero-delay timer. */
export function nextTick(): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, 0));
}
