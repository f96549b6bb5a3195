// Cutting a growing text into pieces at line ends. Cuts depend only on the text before them, so a
// streamed text keeps its finished pieces while it grows and only the last one changes.

import { parseSteps } from './scan';

export interface Cuts<Entry = null> {
  /** The text that was cut. */
  text: string;
  /** The pieces before the last cut; a cut drops the line feed it is made at and what the rule drops before it. */
  done: readonly string[];
  /** Where the text after the last cut begins. */
  tailStart: number;
  /** What each piece begins inside of, as the rule said at its cut; the last is the tail's. */
  entries: readonly Entry[];
  /** Where the scan stopped, at the start of a line not looked at yet, and the rule's state there. */
  resume: { line: number; state: unknown };
}

/** Where a piece ends when it is cut at a line feed, and what the piece after it begins inside of. */
export interface Cut<Entry> {
  end: number;
  entry: Entry;
}

/**
 * Where a text is cut, line by line; made for each scan, which begins at a cut or goes on where an
 * earlier scan of a text this one extends stopped, from the state it kept.
 */
export interface LineRule<Entry> {
  /**
   * Looks at the line from `line` to its line feed at `end` of a piece that began at `start`, and
   * answers the cut when the piece is cut at this line feed, else undefined.
   */
  look(text: string, line: number, end: number, start: number): Cut<Entry> | undefined;
  /** Where the next line worth a look begins, from `line` on (-1: none); the lines between are skipped. */
  next(text: string, line: number, start: number): number;
  /** What the rule knows of the lines it looked at, for a scan that goes on from here. */
  state(): unknown;
}

/** A rule for the piece that begins inside `entry`, or one that goes on from a kept state. */
export type RuleMaker<Entry> = (entry: Entry, kept?: unknown) => LineRule<Entry>;

/** The finished pieces and the growing tail, in order; the tail may be empty. */
export function piecesOf(cuts: Cuts<unknown>): string[] {
  return [...cuts.done, cuts.text.slice(cuts.tailStart)];
}

/**
 * Cuts `text` where the rule says; the first piece begins inside `first`. A line is only looked at
 * once its line feed has arrived. With the cuts of an earlier text that this one extends, its
 * finished pieces are kept as they are, and the scan goes on where that one stopped (or, if the
 * text changed after that, from its last cut).
 */
export function cutLines<Entry>(
  text: string,
  previous: Cuts<Entry> | undefined,
  rule: RuleMaker<Entry>,
  first: Entry,
): Cuts<Entry> {
  const goesOn = previous !== undefined && extendsTo(text, previous, previous.resume.line);
  const kept = goesOn || (previous && extendsTo(text, previous, previous.tailStart)) ? previous : undefined;
  // The finished pieces stay the same arrays until another one finishes.
  let done = kept?.done ?? [];
  let entries = kept?.entries ?? [first];
  let start = kept?.tailStart ?? 0;
  const cut = rule(entries[entries.length - 1], goesOn ? previous.resume.state : undefined);
  let line = cut.next(text, goesOn ? previous.resume.line : start, start);
  for (; line >= 0; line = cut.next(text, line, start)) {
    const end = text.indexOf('\n', line);
    parseSteps.count += (end < 0 ? text.length : end) - line + 1;
    if (end < 0) break;
    const found = cut.look(text, line, end, start);
    if (found !== undefined) {
      done = [...done, ownCopy(text.slice(start, found.end))];
      entries = [...entries, found.entry];
      start = end + 1;
    }
    line = end + 1;
  }
  // With no line worth a look, the next may begin within the last line, whose line feed is still to come.
  if (line < 0) line = Math.max(start, text.lastIndexOf('\n') + 1);
  return { text, done, tailStart: start, entries, resume: { line, state: cut.state() } };
}

/**
 * The characters of `piece` in a string of their own. A slice keeps the whole text it was cut
 * from alive, and a streamed reply is a new text at every chunk: its finished pieces would hold
 * one version of the reply each, hundreds of megabytes for a long one.
 */
function ownCopy(piece: string): string {
  return JSON.parse(JSON.stringify(piece)) as string;
}

/** Whether `text` begins with the text of `previous` up to `end`. */
function extendsTo(text: string, { text: earlier }: Cuts<unknown>, end: number): boolean {
  // Equality of two strings compares their characters in bulk, far faster than `startsWith`.
  return text.length >= end && text.slice(0, end) === earlier.slice(0, end);
}
