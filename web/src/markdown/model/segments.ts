// Cutting a long text into segments that parse on their own. A blank line outside a fence ends
// every block of the prose layer and opens none, so the document of the whole text is the
// documents of its segments one after the other. Cuts depend only on the text before them, so a
// streamed text keeps its finished segments while it grows and only the last one changes.

/** A segment is cut at the first blank line after this many characters. */
export const SEGMENT_CHARS = 4096;

const FENCE = '```';
const BLANK = /^\s*$/;

/** Whether the line from `start` to `end` is blank; most lines are told apart by their first character. */
function isBlank(text: string, start: number, end: number): boolean {
  if (start === end) return true;
  const first = text.charCodeAt(start);
  if (first > 32 && first < 0xa0) return false;
  return BLANK.test(text.slice(start, end));
}

export interface Segmentation {
  /** The text that was cut. */
  text: string;
  /** The segments before the last cut; a cut drops the blank line it is made at. */
  done: readonly string[];
  /** Where the text after the last cut begins. */
  tailStart: number;
}

/** The finished segments and the growing tail, in order; the tail may be empty. */
export function segmentsOf(segmentation: Segmentation): string[] {
  return [...segmentation.done, segmentation.text.slice(segmentation.tailStart)];
}

/**
 * Cuts `text` at blank lines outside fences, a segment at least `size` characters long before
 * each cut. A line is only looked at once its line feed has arrived. With the segmentation of an
 * earlier text that this one extends, only the text after its last cut is scanned again and its
 * finished segments are kept as they are.
 */
export function segmentText(text: string, previous?: Segmentation, size = SEGMENT_CHARS): Segmentation {
  const kept = previous && extendsCut(text, previous) ? previous : undefined;
  // The finished segments stay the same array until another one finishes.
  let done = kept?.done ?? [];
  let start = kept?.tailStart ?? 0;
  // Every cut is outside a fence, so the scan starts outside one.
  let inFence = false;
  let line = start;
  for (let end = text.indexOf('\n', line); end >= 0; line = end + 1, end = text.indexOf('\n', line)) {
    if (text.startsWith(FENCE, line)) inFence = !inFence;
    else if (!inFence && line - start >= size && isBlank(text, line, end)) {
      done = [...done, ownCopy(text.slice(start, line - 1))];
      start = end + 1;
    }
  }
  return { text, done, tailStart: start };
}

/**
 * The characters of `segment` in a string of their own. A slice keeps the whole text it was cut
 * from alive, and a streamed reply is a new text at every chunk: its finished segments would hold
 * one version of the reply each, hundreds of megabytes for a long one.
 */
function ownCopy(segment: string): string {
  return JSON.parse(JSON.stringify(segment)) as string;
}

/** Whether `text` begins with the text of `previous` up to its last cut. */
function extendsCut(text: string, { text: earlier, tailStart }: Segmentation): boolean {
  // Equality of two strings compares their characters in bulk, far faster than `startsWith`.
  return tailStart > 0 && text.length >= tailStart && text.slice(0, tailStart) === earlier.slice(0, tailStart);
}

/**
 * The segments of a text shown at once that end more than `near` pixels (estimated) above the
 * end of the text: they wait as placeholders, so only what is near the view is drawn at once.
 */
export function farSegments(segments: readonly string[], near: number): Set<number> {
  const far = new Set<number>();
  let below = 0;
  for (let index = segments.length - 1; index >= 0; index--) {
    if (below > near) far.add(index);
    below += estimatedHeight(segments[index]);
  }
  return far;
}

const ROW_CHARS = 80;
const ROW_PX = 26;

/** About how tall a segment is drawn: its lines wrapped at a typical width, a blank line half a row. */
export function estimatedHeight(text: string): number {
  let rows = 0;
  let line = 0;
  for (let end = text.indexOf('\n'); ; line = end + 1, end = text.indexOf('\n', line)) {
    const length = (end < 0 ? text.length : end) - line;
    rows += length === 0 ? 0.5 : Math.ceil(length / ROW_CHARS);
    if (end < 0) break;
  }
  return Math.round(rows * ROW_PX);
}
