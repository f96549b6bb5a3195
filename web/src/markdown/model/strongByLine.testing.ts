// For tests: strong text over lines drawn a line's run at a time, as pieces of a long paragraph
// draw it, where one parse gives one strong element. Both read and show the same.

import type { DocumentBlock } from './document';
import type { InlineNode } from './inline';

/** Each strong element of `nodes` split at the line feeds of its own text into one per run of lines. */
export function strongByLine(nodes: InlineNode[]): InlineNode[] {
  const out: InlineNode[] = [];
  const pushText = (text: string) => {
    const last = out[out.length - 1];
    if (last?.kind === 'text') out[out.length - 1] = { kind: 'text', text: last.text + text };
    else out.push({ kind: 'text', text });
  };
  for (const node of nodes) {
    if (node.kind !== 'strong') {
      if (node.kind === 'text') pushText(node.text);
      else out.push(node);
      continue;
    }
    let run: InlineNode[] = [];
    for (const child of node.children) {
      if (child.kind !== 'text') {
        run.push(child);
        continue;
      }
      const lines = child.text.split('\n');
      lines.forEach((line, index) => {
        if (index > 0) {
          out.push({ kind: 'strong', children: run });
          pushText('\n');
          run = [];
        }
        if (line) run.push({ kind: 'text', text: line });
      });
    }
    out.push({ kind: 'strong', children: run });
  }
  return out;
}

/** A block with its strong text split by line, as `strongByLine`. */
export function blockByLine(block: DocumentBlock): DocumentBlock {
  return block.kind === 'paragraph' || block.kind === 'quote'
    ? { kind: block.kind, content: strongByLine(block.content) }
    : block;
}
