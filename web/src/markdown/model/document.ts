// The whole document of one text: fences, then prose blocks, then inline nodes.

import { FENCE, lineKindAt, splitFences, parseProse, type ProseBlock } from './blocks';
import { closesLabel, labelIn, parseInline, strongIn, type InlineNode, type Reach, type StrongAround } from './inline';

export type DocumentBlock =
  | { kind: 'code'; text: string }
  | { kind: 'report'; title?: string; building: boolean }
  | { kind: 'heading'; level: 1 | 2 | 3; content: InlineNode[] }
  | { kind: 'rule' }
  | { kind: 'quote'; content: InlineNode[] }
  | { kind: 'bullets' | 'numbers'; items: InlineNode[][] }
  | { kind: 'paragraph'; content: InlineNode[] };

function renderProse(block: ProseBlock, around: StrongAround = {}): DocumentBlock {
  switch (block.kind) {
    case 'heading':
      return { kind: 'heading', level: block.level, content: parseInline(block.text) };
    case 'rule':
      return block;
    case 'quote':
    case 'paragraph':
      return { kind: block.kind, content: parseInline(block.text, around) };
    case 'bullets':
    case 'numbers':
      return { kind: block.kind, items: block.items.map((item) => parseInline(item)) };
  }
}

/** Pure and total: any text, complete or cut off mid-stream, gives a document. */
export function parseMarkdown(text: string): DocumentBlock[] {
  return parsePiece(text, null, false).blocks;
}

export type Continued = 'paragraph' | 'quote' | 'bullets' | 'numbers';

/** The kind of block the line from `start` to `end` would go on as prose, or null for a line that never goes on one. */
export function continuedAt(text: string, start: number, end: number): Continued | null {
  if (text.startsWith(FENCE, start)) return null;
  const kind = lineKindAt(text, start, end);
  return kind === 'paragraph' || kind === 'quote' || kind === 'bullets' || kind === 'numbers' ? kind : null;
}

/**
 * What a piece of a longer text begins inside of: a code fence, or what a paragraph or quotation
 * before it left open (see `Reach`).
 */
export type Entry = 'code' | `${Exclude<Reach, 'none'>} ${'paragraph' | 'quote'}` | null;

/** What a piece that begins inside `entry` holds open from before, where its first line, of kind `first`, goes on with that block. */
export function reachInto(entry: Entry, first: Continued | null): Reach {
  if (entry === null || entry === 'code') return 'none';
  const at = entry.lastIndexOf(' ');
  return entry.slice(at + 1) === first ? (entry.slice(0, at) as Reach) : 'none';
}

export interface PieceDocument {
  blocks: DocumentBlock[];
  /** Of a piece begun inside a code fence: whether its first block is lines of that fence. */
  goesOnInCode: boolean;
  /** Whether the piece ends inside a code fence, its lines so far the last block. */
  endsInCode: boolean;
  /** Of a piece begun inside strong text: whether its first block closes it, or holds it open to the piece's end. */
  strong?: 'closes' | 'open';
  /**
   * Of a piece begun inside a link label left open: `links`, its first block may close that label
   * into a link; `through`, the piece is that block alone and holds the label open to its end.
   */
  label?: 'links' | 'through';
  /** The kinds of block the piece's first and last lines would go on, read as prose. */
  lines: { first: Continued | null; last: Continued | null };
}

/**
 * The document of a piece of a longer text that begins inside `entry`. With `closedAfter`, the
 * strong text its last block leaves open is closed by a piece after it. A label left open before
 * it is read as failed: a piece that closes it into a link is parsed with the pieces it spans.
 */
export function parsePiece(text: string, entry: Entry, closedAfter: boolean): PieceDocument {
  const { blocks: fences, endsInCode } = splitFences(text, entry === 'code');
  const first = fences[0] as (typeof fences)[number] | undefined;
  const lastFence = fences[fences.length - 1];
  const feed = text.indexOf('\n');
  const lines = {
    first: continuedAt(text, 0, feed < 0 ? text.length : feed),
    last: continuedAt(text, text.lastIndexOf('\n') + 1, text.length),
  };
  // A paragraph or quotation goes on from the piece before when the piece's first line is one.
  const reach = reachInto(entry, lines.first);
  let strong: PieceDocument['strong'];
  let label: PieceDocument['label'];
  const blocks = fences.flatMap((block) => {
    if (block.kind === 'code') return [{ kind: 'code' as const, text: block.text }];
    if (block.kind !== 'prose') return [block];
    const prose = parseProse(block.text);
    return prose.map((proseBlock, index) => {
      const goesOn =
        reach !== 'none' &&
        block === first &&
        index === 0 &&
        (proseBlock.kind === 'paragraph' || proseBlock.kind === 'quote');
      const alone = fences.length === 1 && prose.length === 1;
      const opened = goesOn && strongIn(reach);
      if (goesOn && labelIn(reach)) {
        if (closesLabel(proseBlock.text)) label = 'links';
        else if (alone && !proseBlock.text.includes(']')) label = 'through';
      }
      if (opened) {
        // "**" holds no line feed: the block's text holds one where one of its lines does.
        const closes = proseBlock.text.includes('**');
        strong = closes ? 'closes' : alone ? 'open' : undefined;
      }
      const around = { opened, closedAfter: closedAfter && block === lastFence && index === prose.length - 1 };
      return renderProse(proseBlock, around);
    });
  });
  return { blocks, goesOnInCode: first?.kind === 'code' && first.goesOn === true, endsInCode, strong, label, lines };
}
