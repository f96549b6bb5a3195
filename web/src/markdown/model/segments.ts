// Cutting a long text into segments that parse on their own. A blank line outside a fence ends
// every block of the prose layer and opens none, so the document of the whole text is the
// documents of its segments one after the other. Cuts depend only on the text before them, so a
// streamed text keeps its finished segments while it grows and only the last one changes.

import { FENCE, fenceLine, isBlank } from './blocks';
import { cutLines, type Cuts } from './cuts';

/** A segment is cut at the first blank line after this many characters. */
export const SEGMENT_CHARS = 4096;

export type Segmentation = Cuts;

/**
 * Cuts `text` at blank lines outside fences, a segment at least `size` characters long before
 * each cut; a cut drops the blank line it is made at. With the segmentation of an earlier text
 * that this one extends, its finished segments are kept as they are.
 */
export function segmentText(text: string, previous?: Segmentation, size = SEGMENT_CHARS): Segmentation {
  return cutLines(
    text,
    previous,
    (_entry, kept) => {
      // Every cut is outside a fence, so a scan from a cut starts outside one.
      let inFence = kept === true;
      return {
        look(text, line, end, start) {
          if (text.startsWith(FENCE, line)) inFence = !inFence;
          else if (!inFence && line - start >= size && isBlank(text, line, end)) return { end: line - 1, entry: null };
          return undefined;
        },
        // Within a fence only the line that closes it counts.
        next: (text, line) => (inFence ? fenceLine(text, line) : line),
        state: () => inFence,
      };
    },
    null,
  );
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
