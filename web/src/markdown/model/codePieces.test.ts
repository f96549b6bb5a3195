import { describe, expect, it } from 'vitest';
import { codePieces } from './codePieces';
import { piecesOf } from './cuts';

const CODES: [string, string][] = [
  ['lines with text', 'a\nb\nc\nd\ne\nf\ng'],
  ['empty lines where cuts would fall', 'a\nb\n\n\nc\nd\n\ne\n\n\n\nf'],
  ['empty lines only', '\n\n\n\n\n\n'],
  ['a line feed at the end', 'a\nb\nc\nd\n'],
];

describe('codePieces', () => {
  it.each(CODES)('%s: streamed in chunks, is cut as the whole text is', (_name, code) => {
    for (const chunk of [1, 2, 5]) {
      let pieces = codePieces('', undefined, 3);
      for (let end = chunk; end < code.length + chunk; end += chunk) pieces = codePieces(code.slice(0, end), pieces, 3);
      expect(pieces).toEqual(codePieces(code, undefined, 3));
    }
  });

  it.each([
    ['cuts after the given number of lines', 'a\nb\nc\nd\ne\nf\ng', ['a\nb\nc', 'd\ne\nf', 'g']],
    ['cuts at the next line with text in it', 'a\nb\n\n\nc\nd', ['a\nb\n\n\nc', 'd']],
    ['does not cut at a last line still arriving', 'a\nb\nc', ['a\nb\nc']],
  ])('%s', (_name, code, pieces) => {
    expect(piecesOf(codePieces(code, undefined, 3))).toEqual(pieces);
  });
});
