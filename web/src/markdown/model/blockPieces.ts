// Cutting a segment into pieces within its blocks too, so that an append to a long paragraph,
// quotation, list or code block parses only its last piece. A piece is cut at a line feed where
// what came before cannot parse differently whatever follows: lists and headings anywhere, a
// paragraph or quotation where no link label is left open (`reachOn`). Where strong text or a code
// fence is left open, the piece after the cut begins inside it (`Entry`). The blocks of the
// pieces, a block cut in two joined again, are the blocks of the whole segment.

import { classify, FENCE, fenceLine, opensReport } from './blocks';
import { cutLines, type Cuts } from './cuts';
import {
  continuedAs,
  parsePiece,
  type Continued,
  type DocumentBlock,
  type Entry,
  type PieceDocument,
} from './document';
import { reachOn, type InlineNode } from './inline';
import { parseSteps } from './scan';

/** A piece is cut once it is this long, where the block allows; else tried again at twice the length. */
export const PIECE_CHARS = 2048;

/** A block as drawn: one that spans pieces keeps each piece's part apart, so each is drawn again only when it changes. */
export type DrawnBlock =
  | Exclude<DocumentBlock, { kind: Continued | 'code' }>
  | { kind: 'code'; parts: string[] }
  | { kind: 'paragraph' | 'quote'; parts: InlineNode[][] }
  | { kind: 'bullets' | 'numbers'; parts: InlineNode[][][] };

/** The inline text of the lines of a paragraph or quotation, as its block joins them. */
function inlineText(lines: string[]): string {
  return lines
    .map((line) => {
      const found = classify(line);
      return 'text' in found ? found.text : line;
    })
    .join('\n');
}

/** What a scan of a segment's lines knows at a line: the fence it is in, when a piece is due, and the block of the line before. */
interface PieceScan {
  fence: 'code' | 'report' | null;
  threshold: number;
  /** Where that block began, within the piece, and whether it went on from the piece before, inside its strong text. */
  blockStart: number;
  blockKind: Continued | null;
  opened: boolean;
  /** What the piece began inside of. */
  entry: Entry;
}

/**
 * Cuts a segment's text into pieces; with the pieces of an earlier text that this one extends, its
 * finished pieces are kept. Inside a code fence a piece ends in a line with text in it: the line
 * feed before an empty last line of a piece starts no line on screen, so the empty line would be lost.
 */
export function blockPieces(text: string, previous?: Cuts<Entry>, size = PIECE_CHARS): Cuts<Entry> {
  return cutLines(
    text,
    previous,
    (entry, kept) => {
      const state: PieceScan = (kept as PieceScan | undefined) ?? {
        fence: entry === 'code' ? 'code' : null,
        threshold: size,
        blockStart: 0,
        blockKind: null,
        opened: false,
        entry,
      };
      let { fence, threshold, blockStart, blockKind, opened, entry: pieceEntry } = state;
      // Where the next fence line begins (-1: none), found from where it was last looked for.
      let close: number | undefined;
      return {
        look(text, line, end, start) {
          const fenceLineHere = text.startsWith(FENCE, line);
          if (fenceLineHere) fence = fence ? null : opensReport(text, line, end) ? 'report' : 'code';
          const kind = fenceLineHere || fence ? null : continuedAs(text.slice(line, end));
          if (kind === null || kind !== blockKind || line === start) {
            blockStart = line;
            opened = line === start && pieceEntry === `strong ${kind}`;
          }
          blockKind = kind;
          if (fence === 'report' || end - start < threshold) return undefined;
          let next: Entry = null;
          if (fence === 'code') {
            if (fenceLineHere || end === line) return undefined;
            next = 'code';
          } else if (kind === 'paragraph' || kind === 'quote') {
            const reach = reachOn(inlineText(text.slice(blockStart, end).split('\n')), opened);
            if (reach === 'more') {
              threshold *= 2;
              return undefined;
            }
            if (reach === 'strong') next = `strong ${kind}`;
          }
          threshold = size;
          pieceEntry = next;
          return { end, entry: next };
        },
        // Short of a cut, a code fence's lines need no look but its close; a report fence's never do.
        next(text, line, start) {
          if (!fence) return line;
          // The next fence line is looked for once for all the lines before it.
          if (close === undefined || (close !== -1 && close < line)) close = fenceLine(text, line);
          if (fence === 'report') return close;
          const from = Math.max(line, start + threshold);
          const feed = text.indexOf('\n', from);
          if (feed < 0) return close;
          const due = Math.max(line, text.lastIndexOf('\n', feed - 1) + 1);
          parseSteps.count += feed - Math.min(from, due) + 1;
          return close < 0 ? due : Math.min(close, due);
        },
        state: (): PieceScan => ({ fence, threshold, blockStart, blockKind, opened, entry: pieceEntry }),
      };
    },
    null,
  );
}

/** The blocks of the pieces, in order. Where a piece goes on with the block the piece before ended in, the two blocks are one. */
export function drawnBlocks(
  pieces: readonly string[],
  entries: readonly Entry[],
  parse: (piece: string, entry: Entry, closedAfter: boolean) => PieceDocument,
): DrawnBlock[] {
  // Strong text left open in a piece is closed after it when the pieces that go on with it reach a close.
  const plain = pieces.map((piece, index) => parse(piece, entries[index], false));
  const closedAfter = plain.map(() => false);
  for (let index = pieces.length - 2; index >= 0; index--) {
    const { strong } = plain[index + 1];
    closedAfter[index] = strong === 'closes' || (strong === 'open' && closedAfter[index + 1]);
  }
  const blocks: DrawnBlock[] = [];
  let goesOn: Continued | null = null;
  pieces.forEach((piece, index) => {
    const entry = entries[index];
    const { blocks: own, goesOnInCode, lines } = closedAfter[index] ? parse(piece, entry, true) : plain[index];
    const joins = entry === 'code' ? goesOnInCode : goesOn !== null && lines.first === goesOn;
    own.forEach((block, blockIndex) => {
      const drawn = drawnBlock(block);
      const last = blocks[blocks.length - 1] as DrawnBlock | undefined;
      if (blockIndex === 0 && joins && last && 'parts' in last && 'parts' in drawn && last.kind === drawn.kind) {
        (last.parts as unknown[]).push(...drawn.parts);
      } else blocks.push(drawn);
    });
    goesOn = lines.last;
  });
  return blocks;
}

function drawnBlock(block: DocumentBlock): DrawnBlock {
  switch (block.kind) {
    case 'code':
      return { kind: 'code', parts: [block.text] };
    case 'paragraph':
    case 'quote':
      return { kind: block.kind, parts: [block.content] };
    case 'bullets':
    case 'numbers':
      return { kind: block.kind, parts: [block.items] };
    default:
      return block;
  }
}

/** A piece's document, with what the piece began inside of and whether its strong text is closed after it. */
interface KeptParse {
  entry: Entry;
  closedAfter: boolean;
  document: PieceDocument;
}

/** The parses of a growing segment's pieces, each kept while the next blocks still draw that piece. */
export class KeptParses {
  private kept = new Map<string, KeptParse[]>();

  /** The blocks of the pieces; a piece the blocks before drew is parsed again only when what it begins inside of changed. */
  blocks(pieces: readonly string[], entries: readonly Entry[]): DrawnBlock[] {
    const earlier = this.kept;
    const kept = new Map<string, KeptParse[]>();
    const blocks = drawnBlocks(pieces, entries, (piece, entry, closedAfter) => {
      // Keyed by the piece itself: a finished piece is the same string at every render, its hash kept with it.
      const parses = kept.get(piece) ?? earlier.get(piece) ?? [];
      kept.set(piece, parses);
      const found = parses.find((parse) => parse.entry === entry && parse.closedAfter === closedAfter);
      if (found) return found.document;
      const document = parsePiece(piece, entry, closedAfter);
      parses.push({ entry, closedAfter, document });
      return document;
    });
    this.kept = kept;
    return blocks;
  }
}
