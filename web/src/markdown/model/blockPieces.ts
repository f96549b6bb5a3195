// Cutting a segment into pieces within its blocks too, so that an append to a long paragraph,
// quotation or list parses only its last piece. A piece is cut at a line feed outside a fence
// where what came before cannot parse differently whatever follows: lists and headings anywhere,
// a paragraph or quotation where no strong text or link label is left open (`mayReachOn`). The
// blocks of the pieces, a block cut in two joined again, are the blocks of the whole segment.

import { classify, FENCE, fenceLine } from './blocks';
import { cutLines, type Cuts } from './cuts';
import type { DocumentBlock } from './document';
import { mayReachOn, type InlineNode } from './inline';

/** A piece is cut once it is this long, where the block allows; else tried again at twice the length. */
export const PIECE_CHARS = 2048;

type Continued = 'paragraph' | 'quote' | 'bullets' | 'numbers';

/** A block as drawn: one that spans pieces keeps each piece's part apart, so each is drawn again only when it changes. */
export type DrawnBlock =
  | Exclude<DocumentBlock, { kind: Continued }>
  | { kind: 'paragraph' | 'quote'; parts: InlineNode[][] }
  | { kind: 'bullets' | 'numbers'; parts: InlineNode[][][] };

/** The kind of block a line of prose would go on, or null for a line that never goes on one. */
function continued(line: string): Continued | null {
  if (line.startsWith(FENCE)) return null;
  const { kind } = classify(line);
  return kind === 'paragraph' || kind === 'quote' || kind === 'bullets' || kind === 'numbers' ? kind : null;
}

/** The inline text of the lines of a paragraph or quotation, as its block joins them. */
function inlineText(lines: string[]): string {
  return lines
    .map((line) => {
      const found = classify(line);
      return 'text' in found ? found.text : line;
    })
    .join('\n');
}

/** Cuts a segment's text into pieces; with the pieces of an earlier text that this one extends, its finished pieces are kept. */
export function blockPieces(text: string, previous?: Cuts, size = PIECE_CHARS): Cuts {
  return cutLines(text, previous, () => {
    let inFence = false;
    let threshold = size;
    // Where the block of the last line began, within the piece.
    let blockStart = 0;
    let blockKind: Continued | null = null;
    return {
      look(text, line, end, start) {
        const opensOrCloses = text.startsWith(FENCE, line);
        if (opensOrCloses) inFence = !inFence;
        const kind = opensOrCloses ? null : continued(text.slice(line, end));
        if (kind === null || kind !== blockKind || line === start) blockStart = line;
        blockKind = kind;
        if (inFence || end - start < threshold) return undefined;
        const open =
          (kind === 'paragraph' || kind === 'quote') && mayReachOn(inlineText(text.slice(blockStart, end).split('\n')));
        if (open) {
          threshold *= 2;
          return undefined;
        }
        threshold = size;
        return end;
      },
      next: (text, line) => (inFence ? fenceLine(text, line) : line),
    };
  });
}

/**
 * The blocks of the pieces, in order, each piece's blocks given by `parse`. Where a piece's last
 * line and the next piece's first line go on one block, the two blocks are one.
 */
export function drawnBlocks(pieces: readonly string[], parse: (piece: string) => DocumentBlock[]): DrawnBlock[] {
  const blocks: DrawnBlock[] = [];
  let goesOn: Continued | null = null;
  for (const piece of pieces) {
    const feed = piece.indexOf('\n');
    const first = feed < 0 ? piece : piece.slice(0, feed);
    const joins = goesOn !== null && continued(first) === goesOn;
    parse(piece).forEach((block, index) => {
      const drawn = drawnBlock(block);
      const last = blocks[blocks.length - 1];
      if (index === 0 && joins && last && 'parts' in last && 'parts' in drawn && last.kind === drawn.kind) {
        blocks[blocks.length - 1] = { ...last, parts: [...last.parts, ...drawn.parts] } as DrawnBlock;
      } else blocks.push(drawn);
    });
    goesOn = continued(piece.slice(piece.lastIndexOf('\n') + 1));
  }
  return blocks;
}

function drawnBlock(block: DocumentBlock): DrawnBlock {
  switch (block.kind) {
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
