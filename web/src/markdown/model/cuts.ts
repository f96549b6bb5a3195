// Cutting a growing text into pieces at line ends. Cuts depend only on the text before them, so a
// streamed text keeps its finished pieces while it grows and only the last one changes.

export interface Cuts {
  /** The text that was cut. */
  text: string;
  /** The pieces before the last cut; a cut drops the line feed it is made at and what the rule drops before it. */
  done: readonly string[];
  /** Where the text after the last cut begins. */
  tailStart: number;
}

/** Where a text is cut, line by line; made afresh for each scan, which begins at a cut. */
export interface LineRule {
  /**
   * Looks at the line from `line` to its line feed at `end` of a piece that began at `start`, and
   * answers where that piece ends when it is cut at this line feed, else undefined.
   */
  look(text: string, line: number, end: number, start: number): number | undefined;
  /** Where the next line worth a look begins, from `line` on (-1: none); the lines between are skipped. */
  next(text: string, line: number): number;
}

/** The finished pieces and the growing tail, in order; the tail may be empty. */
export function piecesOf(cuts: Cuts): string[] {
  return [...cuts.done, cuts.text.slice(cuts.tailStart)];
}

/**
 * Cuts `text` where the rule says. A line is only looked at once its line feed has arrived. With the cuts of an earlier text that
 * this one extends, only the text after its last cut is scanned again and its finished pieces are
 * kept as they are.
 */
export function cutLines(text: string, previous: Cuts | undefined, rule: () => LineRule): Cuts {
  const kept = previous && extendsCut(text, previous) ? previous : undefined;
  // The finished pieces stay the same array until another one finishes.
  let done = kept?.done ?? [];
  let start = kept?.tailStart ?? 0;
  const cut = rule();
  for (let line = cut.next(text, start); line >= 0; line = cut.next(text, line)) {
    const end = text.indexOf('\n', line);
    if (end < 0) break;
    const pieceEnd = cut.look(text, line, end, start);
    if (pieceEnd !== undefined) {
      done = [...done, ownCopy(text.slice(start, pieceEnd))];
      start = end + 1;
    }
    line = end + 1;
  }
  return { text, done, tailStart: start };
}

/**
 * The characters of `piece` in a string of their own. A slice keeps the whole text it was cut
 * from alive, and a streamed reply is a new text at every chunk: its finished pieces would hold
 * one version of the reply each, hundreds of megabytes for a long one.
 */
function ownCopy(piece: string): string {
  return JSON.parse(JSON.stringify(piece)) as string;
}

/** Whether `text` begins with the text of `previous` up to its last cut. */
function extendsCut(text: string, { text: earlier, tailStart }: Cuts): boolean {
  // Equality of two strings compares their characters in bulk, far faster than `startsWith`.
  return tailStart > 0 && text.length >= tailStart && text.slice(0, tailStart) === earlier.slice(0, tailStart);
}
