// A long code block is drawn in pieces of whole lines, each laid out on its own, so an append to a
// streaming block draws only its last piece again.

import { cutLines, type Cuts } from './cuts';

/** A piece is cut at the end of the first line with text in it after this many lines. */
export const PIECE_LINES = 50;

/**
 * Cuts a code block's text after every `lines` lines or so, at a line feed; the pieces hold the
 * other line feeds. A piece ends in a line with text in it: the line feed before an empty last
 * line of a block starts no line on screen, so the empty line would be lost.
 */
export function codePieces(text: string, previous?: Cuts, lines = PIECE_LINES): Cuts {
  return cutLines(text, previous, () => {
    let count = 0;
    return {
      look(_text, line, end) {
        count += 1;
        if (count < lines || end === line) return undefined;
        count = 0;
        return end;
      },
      next: (_text, line) => line,
    };
  });
}
