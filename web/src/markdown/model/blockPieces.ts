// Cutting a segment into pieces within its blocks too, so that an append to a long paragraph,
// quotation, list or code block parses only its last piece. A piece is cut at a line feed: lists
// and headings parse the same whatever follows; where a paragraph or quotation leaves strong text
// or a link label open, or a code fence is open, the piece after the cut begins inside it
// (`Entry`). A piece that closes a label an earlier one left open into a link is parsed together
// with the pieces the label spans. The blocks of the pieces, a block cut in two joined again, are
// the blocks of the whole segment.

import { classify, FENCE, fenceLine, opensReport } from './blocks';
import { cutLines, type Cuts } from './cuts';
import {
  continuedAt,
  parsePiece,
  reachInto,
  type Continued,
  type DocumentBlock,
  type Entry,
  type PieceDocument,
} from './document';
import { closesLabel, labelIn, reachAfter, type InlineNode, type Reach } from './inline';
import { parseSteps } from './scan';

/** A piece is cut at the first line feed once it is this long. */
export const PIECE_CHARS = 2048;

/** A block as drawn: one that spans pieces keeps each piece's part apart, so each is drawn again only when it changes. */
export type DrawnBlock =
  | Exclude<DocumentBlock, { kind: Continued | 'code' }>
  /** `open`: the text ends inside the block's fence, so its last part is still growing. */
  | { kind: 'code'; parts: string[]; open: boolean }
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

/** What a scan of a segment's lines knows at a line: the fence it is in and the block of the line before. */
interface PieceScan {
  fence: 'code' | 'report' | null;
  /** Where that block began, within the piece, and what it holds open from the piece before. */
  blockStart: number;
  blockKind: Continued | null;
  held: Reach;
  /** Whether a label the piece began inside of is still open, as far as the lines looked at tell. */
  labelOpen: boolean;
  /** What the piece began inside of. */
  entry: Entry;
}

/** Whether a "]" lies between `from` and `to`. */
function holdsLabelClose(text: string, from: number, to: number): boolean {
  let at = from;
  while (at < to && text.charCodeAt(at) !== 93) at++;
  parseSteps.count += at - from + 1;
  return at < to;
}

/**
 * Cuts a segment's text into pieces; with the pieces of an earlier text that this one extends, its
 * finished pieces are kept. Inside a code fence a piece ends in a line with text in it: the line
 * feed before an empty last line of a piece starts no line on screen, so the empty line would be
 * lost. A piece that closes a label left open before it into a link is cut at that line, whatever
 * its length: the pieces the link spans are parsed as one while it grows.
 */
export function blockPieces(text: string, previous?: Cuts<Entry>, size = PIECE_CHARS): Cuts<Entry> {
  return cutLines(
    text,
    previous,
    (entry, kept) => {
      const state: PieceScan = (kept as PieceScan | undefined) ?? {
        fence: entry === 'code' ? 'code' : null,
        blockStart: 0,
        blockKind: null,
        held: 'none',
        labelOpen: false,
        entry,
      };
      let { fence, blockStart, blockKind, held, labelOpen, entry: pieceEntry } = state;
      // Where the next fence line begins (-1: none), found from where it was last looked for.
      let close: number | undefined;
      // A paragraph's lines are its inline text as they stand; a quotation's lose their markers.
      const blockText = (text: string, end: number) =>
        blockKind === 'paragraph' ? text.slice(blockStart, end) : inlineText(text.slice(blockStart, end).split('\n'));
      return {
        look(text, line, end, start) {
          const fenceLineHere = text.startsWith(FENCE, line);
          if (fenceLineHere) fence = fence ? null : opensReport(text, line, end) ? 'report' : 'code';
          const kind = fenceLineHere || fence ? null : continuedAt(text, line, end);
          if (kind === null || kind !== blockKind || line === start) {
            blockStart = line;
            held = line === start ? reachInto(pieceEntry, kind) : 'none';
            labelOpen = labelIn(held);
          }
          blockKind = kind;
          if (fence === 'report') return undefined;
          let reach: Reach | undefined;
          if (labelOpen && holdsLabelClose(text, line, end)) {
            labelOpen = false;
            const inline = blockText(text, end);
            if (closesLabel(inline)) reach = reachAfter(inline, held);
          }
          if (reach === undefined && end - start < size) return undefined;
          let next: Entry = null;
          if (fence === 'code') {
            if (fenceLineHere || end === line) return undefined;
            next = 'code';
          } else if (kind === 'paragraph' || kind === 'quote') {
            reach ??= reachAfter(blockText(text, end), held);
            if (reach !== 'none') next = `${reach} ${kind}`;
          }
          pieceEntry = next;
          return { end, entry: next };
        },
        // Short of a cut, a code fence's lines need no look but its close; a report fence's never do.
        next(text, line, start) {
          if (!fence) return line;
          // The next fence line is looked for once for all the lines before it.
          if (close === undefined || (close !== -1 && close < line)) close = fenceLine(text, line);
          if (fence === 'report') return close;
          const from = Math.max(line, start + size);
          const feed = text.indexOf('\n', from);
          if (feed < 0) return close;
          const due = Math.max(line, text.lastIndexOf('\n', feed - 1) + 1);
          parseSteps.count += feed - Math.min(from, due) + 1;
          return close < 0 ? due : Math.min(close, due);
        },
        state: (): PieceScan => ({ fence, blockStart, blockKind, held, labelOpen, entry: pieceEntry }),
      };
    },
    null,
  );
}

/** Parses the pieces of one run as one text: a piece's lines after the line feed its cut dropped. */
export type RunParse = (pieces: readonly string[], entry: Entry, closedAfter: boolean) => PieceDocument;

export const parseRun: RunParse = (pieces, entry, closedAfter) => parsePiece(pieces.join('\n'), entry, closedAfter);

/**
 * The runs of pieces parsed as one, as first and last index: each piece alone, but a piece that
 * closes a label an earlier one left open into a link goes with the pieces back to the one the
 * label began in.
 */
function runsOf(alone: readonly PieceDocument[]): { first: number; last: number }[] {
  const runs: { first: number; last: number }[] = [];
  alone.forEach(({ label }, index) => {
    if (label !== 'links' || index === 0) {
      runs.push({ first: index, last: index });
      return;
    }
    let first = index - 1;
    while (first > 0 && alone[first].label === 'through') first--;
    // The runs that hold those pieces become part of this one.
    while (runs.length > 0 && runs[runs.length - 1].last >= first) {
      first = Math.min(first, runs[runs.length - 1].first);
      runs.pop();
    }
    runs.push({ first, last: index });
  });
  return runs;
}

/** The blocks of the pieces, in order. Where a piece goes on with the block the piece before ended in, the two blocks are one. */
export function drawnBlocks(pieces: readonly string[], entries: readonly Entry[], parse: RunParse): DrawnBlock[] {
  const alone = pieces.map((piece, index) => parse([piece], entries[index], false));
  const runs = runsOf(alone).map(({ first, last }) => ({
    pieces: pieces.slice(first, last + 1),
    entry: entries[first],
    plain: first === last ? alone[first] : parse(pieces.slice(first, last + 1), entries[first], false),
  }));
  // Strong text left open in a run is closed after it when the runs that go on with it reach a close.
  const closedAfter = runs.map(() => false);
  for (let index = runs.length - 2; index >= 0; index--) {
    const { strong } = runs[index + 1].plain;
    closedAfter[index] = strong === 'closes' || (strong === 'open' && closedAfter[index + 1]);
  }
  const blocks: DrawnBlock[] = [];
  let goesOn: Continued | null = null;
  let endsInCode = false;
  runs.forEach((run, index) => {
    const { entry } = run;
    const parsed = closedAfter[index] ? parse(run.pieces, entry, true) : run.plain;
    const { blocks: own, goesOnInCode, lines } = parsed;
    const joins = entry === 'code' ? goesOnInCode : goesOn !== null && lines.first === goesOn;
    own.forEach((block, blockIndex) => {
      const drawn = drawnBlock(block);
      const last = blocks[blocks.length - 1] as DrawnBlock | undefined;
      if (blockIndex === 0 && joins && last && 'parts' in last && 'parts' in drawn && last.kind === drawn.kind) {
        (last.parts as unknown[]).push(...drawn.parts);
      } else blocks.push(drawn);
    });
    goesOn = lines.last;
    endsInCode = parsed.endsInCode;
  });
  const last = blocks[blocks.length - 1] as DrawnBlock | undefined;
  if (last?.kind === 'code') last.open = endsInCode;
  return blocks;
}

function drawnBlock(block: DocumentBlock): DrawnBlock {
  switch (block.kind) {
    case 'code':
      return { kind: 'code', parts: [block.text], open: false };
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

/** A run's document, with its pieces, what it began inside of and whether its strong text is closed after it. */
interface KeptParse {
  pieces: readonly string[];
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
    const blocks = drawnBlocks(pieces, entries, (run, entry, closedAfter) => {
      const matches = (parse: KeptParse) =>
        parse.entry === entry &&
        parse.closedAfter === closedAfter &&
        parse.pieces.length === run.length &&
        parse.pieces.every((piece, index) => piece === run[index]);
      // Keyed by the run's first piece: a finished piece is the same string at every render, its
      // hash kept with it, so the pieces of a run compare at once. Only the parses drawn are kept.
      const drawn = kept.get(run[0]) ?? [];
      kept.set(run[0], drawn);
      let found = drawn.find(matches);
      if (!found) {
        found = earlier.get(run[0])?.find(matches) ?? {
          pieces: run,
          entry,
          closedAfter,
          document: parseRun(run, entry, closedAfter),
        };
        drawn.push(found);
      }
      return found.document;
    });
    this.kept = kept;
    return blocks;
  }
}
