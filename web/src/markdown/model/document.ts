// The whole document of one text: fences, then prose blocks, then inline nodes.

import { splitFences, parseProse, type ProseBlock } from './blocks';
import { parseInline, type InlineNode } from './inline';

export type DocumentBlock =
  | { kind: 'code'; text: string }
  | { kind: 'report'; title?: string; building: boolean }
  | { kind: 'heading'; level: 1 | 2 | 3; content: InlineNode[] }
  | { kind: 'rule' }
  | { kind: 'quote'; content: InlineNode[] }
  | { kind: 'bullets' | 'numbers'; items: InlineNode[][] }
  | { kind: 'paragraph'; content: InlineNode[] };

function renderProse(block: ProseBlock): DocumentBlock {
  switch (block.kind) {
    case 'heading':
      return { kind: 'heading', level: block.level, content: parseInline(block.text) };
    case 'rule':
      return block;
    case 'quote':
    case 'paragraph':
      return { kind: block.kind, content: parseInline(block.lines.join('\n')) };
    case 'bullets':
    case 'numbers':
      return { kind: block.kind, items: block.items.map(parseInline) };
  }
}

/** Pure and total: any text, complete or cut off mid-stream, gives a document. */
export function parseMarkdown(text: string): DocumentBlock[] {
  return splitFences(text).flatMap((block) =>
    block.kind === 'prose' ? parseProse(block.lines).map(renderProse) : [block],
  );
}
