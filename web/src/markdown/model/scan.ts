// The one way the inline rules look ahead in a text. Each rule asks where the next character of
// some set lies; the answer to the last question of each set is kept, so a question from inside
// the stretch it covered is answered without a look, and every character is looked at about once
// per set however often the rules fall back and search again.

/** Characters looked at by the parser's scanners, for tests that bound how the work grows. */
export const parseSteps = { count: 0 };

/** A set of characters, or a string whose characters must come in a row. */
export type CharSet = ((code: number) => boolean) | string;

interface Known {
  /** No member begins in `from`..`found`-1; one begins at `found` (the text's length: none). */
  from: number;
  found: number;
}

export class Scanner {
  private readonly known = new Map<CharSet, Known>();

  constructor(readonly text: string) {}

  /** Where the first member of `set` at or after `from` begins; the text's length when there is none. */
  next(set: CharSet, start: number): number {
    const from = Math.min(start, this.text.length);
    const known = this.known.get(set);
    let found: number;
    if (known && from >= known.from && from <= known.found) found = known.found;
    else if (known && from < known.from) {
      // Only the stretch before what is known needs a look.
      found = this.look(set, from, known.from);
      if (found === known.from) found = known.found;
    } else found = this.look(set, from, this.text.length);
    // Kept in place: a paragraph full of markers asks this for most of its characters.
    if (known) {
      known.from = from;
      known.found = found;
    } else this.known.set(set, { from, found });
    return found;
  }

  /** The first member of `set` in `from`..`to`-1, else `to`. */
  private look(set: CharSet, from: number, to: number): number {
    const { text } = this;
    let at = from;
    if (typeof set !== 'string') {
      while (at < to && !set(text.charCodeAt(at))) at++;
    } else if (to < text.length) {
      // The search must not run on past the stretch.
      while (at < to && !text.startsWith(set, at)) at++;
    } else {
      const found = text.indexOf(set, from);
      at = found < 0 ? to : found;
    }
    parseSteps.count += at - from + 1;
    return at;
  }
}
