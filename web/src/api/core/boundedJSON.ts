// JSON text from the engine read with limits: an answer or event nested deeper, or carrying a longer
// string, than the page can draw, check or encode again is refused before it is parsed. The scan is
// one linear pass (strings are skipped by the platform's own search), so a refused text never holds
// the page up longer than its parse would have.

/** Deepest nesting of lists and records accepted; the chat tree with a tool call's arguments stays far below. */
export const MAX_JSON_DEPTH = 128;
/** Longest string accepted, in characters of the JSON text (escapes counted as written). */
export const MAX_JSON_STRING_LENGTH = 16 * 1024 * 1024;

export interface JSONLimits {
  maxDepth: number;
  maxStringLength: number;
}

const DEFAULT_LIMITS: JSONLimits = { maxDepth: MAX_JSON_DEPTH, maxStringLength: MAX_JSON_STRING_LENGTH };

/** A JSON text refused for its depth or the length of a string in it. */
export class JSONLimitError extends Error {
  override readonly name: string = 'JSONLimitError';
}

const QUOTE = 0x22;
const BACKSLASH = 0x5c;
const OPEN_LIST = 0x5b;
const CLOSE_LIST = 0x5d;
const OPEN_RECORD = 0x7b;
const CLOSE_RECORD = 0x7d;

/** The index of the quote that ends the string opened at `open`, or -1 when it never ends. */
function stringEnd(text: string, open: number): number {
  let at = open + 1;
  for (;;) {
    const quote = text.indexOf('"', at);
    if (quote < 0) return -1;
    let slashes = 0;
    while (text.charCodeAt(quote - 1 - slashes) === BACKSLASH) slashes += 1;
    if (slashes % 2 === 0) return quote;
    at = quote + 1;
  }
}

/** Throws JSONLimitError when the text passes a limit; says nothing about whether it is JSON. */
export function checkJSONLimits(text: string, limits: JSONLimits = DEFAULT_LIMITS): void {
  let depth = 0;
  for (let i = 0; i < text.length; i += 1) {
    const code = text.charCodeAt(i);
    if (code === QUOTE) {
      const end = stringEnd(text, i);
      // An unended string is left to the parse, which refuses it.
      if (end < 0) return;
      if (end - i - 1 > limits.maxStringLength) {
        throw new JSONLimitError(`a string longer than ${limits.maxStringLength} characters`);
      }
      i = end;
    } else if (code === OPEN_LIST || code === OPEN_RECORD) {
      depth += 1;
      if (depth > limits.maxDepth) throw new JSONLimitError(`nested deeper than ${limits.maxDepth} levels`);
    } else if (code === CLOSE_LIST || code === CLOSE_RECORD) {
      depth -= 1;
    }
  }
}

/**
 * Parses JSON text from outside the page within the limits: a text past a limit throws
 * JSONLimitError, a text that is not JSON the platform's SyntaxError.
 */
export function parseBoundedJSON(text: string, limits: JSONLimits = DEFAULT_LIMITS): unknown {
  checkJSONLimits(text, limits);
  return JSON.parse(text) as unknown;
}
