// The one way the inline rules look ahead in a text. Each rule asks where the next character of
// some set lies; the answer to the last question of each set is kept, so a question from inside
// the stretch it covered is answered without a look, and every character is looked at about once
// per set however often the rules fall back and search again.

/** Characters looked at by the parser's scanners, for tests that bound how the work grows. */
export const parseSteps = { count: 0 };

/**
 * A set of characters, or a string whose characters must come in a row. Each is made once and
 * has a slot of its own in every scanner: a scanner is made for every text a match holds, and a
 * paragraph full of markers asks one for most of its characters, so what it knows of a set is
 * found at once.
 */
export interface CharSet {
  readonly members: ((code: number) => boolean) | string;
  readonly slot: number;
}

let slots = 0;

export function charSet(members: CharSet['members']): CharSet {
  return { members, slot: slots++ };
}

export class Scanner {
  // By slot: no member of the set begins in `from`..`found`-1; one begins at `found` (the text's
  // length: none). A set not asked about yet has no entry.
  private readonly from: number[] = [];
  private readonly found: number[] = [];

  constructor(readonly text: string) {}

  /** Where the first member of `set` at or after `from` begins; the text's length when there is none. */
  next(set: CharSet, start: number): number {
    const from = Math.min(start, this.text.length);
    const { slot } = set;
    const knownFrom = this.from[slot] as number | undefined;
    const knownFound = this.found[slot];
    let found: number;
    if (knownFrom === undefined) found = this.look(set, from, this.text.length);
    else if (from >= knownFrom && from <= knownFound) found = knownFound;
    else if (from < knownFrom) {
      // Only the stretch before what is known needs a look.
      found = this.look(set, from, knownFrom);
      if (found === knownFrom) found = knownFound;
    } else found = this.look(set, from, this.text.length);
    this.from[slot] = from;
    this.found[slot] = found;
    return found;
  }

  /** The first member of `set` in `from`..`to`-1, else `to`. */
  private look({ members }: CharSet, from: number, to: number): number {
    const { text } = this;
    let at = from;
    if (typeof members !== 'string') {
      while (at < to && !members(text.charCodeAt(at))) at++;
    } else if (to < text.length) {
      // The search must not run on past the stretch.
      while (at < to && !text.startsWith(members, at)) at++;
    } else {
      const found = text.indexOf(members, from);
      at = found < 0 ? to : found;
    }
    parseSteps.count += at - from + 1;
    return at;
  }
}
