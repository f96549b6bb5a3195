import { describe, expect, it } from 'vitest';
import { blockPieces, drawnBlocks, type DrawnBlock } from './blockPieces';
import { piecesOf } from './cuts';
import { parseMarkdown, type DocumentBlock } from './document';
import type { InlineNode } from './inline';

const rows = (count: number, row: (i: number) => string) => Array.from({ length: count }, (_, i) => row(i)).join('\n');

// Blocks that reach over many lines, and inline text that reaches over line feeds.
const TEXTS: [string, string][] = [
  ['a table', `| a | b |\n|---|---|\n${rows(12, (i) => `| ${i} | [x](https://e.com/${i}) *y* |`)}\n\nafter`],
  [
    'a paragraph with strong text over lines',
    rows(12, (i) => (i % 3 === 0 ? `line ${i} **opens` : `line ${i} closes** or not`)),
  ],
  [
    'a link label over lines',
    rows(10, (i) => (i === 2 ? 'a [label' : i === 7 ? 'ends](https://e.com/x) here' : `plain ${i}`)),
  ],
  ['a lone bracket and a late close', `[ lone\n${rows(8, (i) => `row ${i}`)}\nthen](https://e.com) on`],
  ['strong markers in code spans', rows(10, (i) => `\`**\` and \`[\` in code ${i}`)],
  ['a quotation', rows(10, (i) => `> quoted **${i}\n> more**`)],
  [
    'a list and a numbered list',
    `${rows(10, (i) => `- item **${i}**`)}\n${rows(10, (i) => `${i + 3}. n [${i}](https://e.com)`)}`,
  ],
  [
    'a fence inside a paragraph run',
    `${rows(5, (i) => `p ${i}`)}\n\`\`\`\n${rows(6, (i) => `code ${i}`)}\n\`\`\`\n${rows(5, (i) => `q ${i}`)}`,
  ],
  ['an unclosed fence', `${rows(5, (i) => `p ${i}`)}\n\`\`\`\n${rows(6, (i) => `code ${i}`)}`],
  [
    'kinds changing every line',
    rows(12, (i) => ['para *a', '> quote b*', '- item', '1. num', '# head', '---', 'x'][i % 7]),
  ],
];

const SIZES = [1, 3, 8, 20];

/** A drawn block as one parse of the whole gives it: the parts of a block joined again. */
function joined(block: DrawnBlock): DocumentBlock {
  if (!('parts' in block)) return block;
  if (block.kind === 'bullets' || block.kind === 'numbers') return { kind: block.kind, items: block.parts.flat() };
  const content: InlineNode[] = [];
  (block.parts as InlineNode[][]).forEach((part, index) => {
    for (const node of index > 0 ? [{ kind: 'text', text: '\n' } as const, ...part] : part) {
      const last = content[content.length - 1];
      if (node.kind === 'text' && last?.kind === 'text')
        content[content.length - 1] = { kind: 'text', text: last.text + node.text };
      else content.push(node);
    }
  });
  return { kind: block.kind, content };
}

function piecewise(text: string, size: number): DocumentBlock[] {
  return drawnBlocks(piecesOf(blockPieces(text, undefined, size)), parseMarkdown).map(joined);
}

describe('blockPieces', () => {
  it.each(TEXTS)('%s: the pieces draw the blocks of the whole text', (_name, text) => {
    for (const size of SIZES) expect(piecewise(text, size)).toEqual(parseMarkdown(text));
  });

  it.each(TEXTS)('%s: every prefix draws the blocks of its whole text', (_name, text) => {
    for (let end = 0; end <= text.length; end++) {
      const prefix = text.slice(0, end);
      expect(piecewise(prefix, 3)).toEqual(parseMarkdown(prefix));
    }
  });

  it.each(TEXTS)('%s: a text streamed in pieces is cut as the whole text is', (_name, text) => {
    for (const step of [1, 7]) {
      let cuts = blockPieces('', undefined, 3);
      for (let end = step; end < text.length + step; end += step) cuts = blockPieces(text.slice(0, end), cuts, 3);
      expect(cuts).toEqual(blockPieces(text, undefined, 3));
    }
  });

  it('draws the blocks of the whole text for texts of markers and line feeds', () => {
    const alphabet = [
      '**',
      '*',
      '_',
      '[',
      ']',
      '](https://e.com)',
      '`',
      '\n',
      '\n',
      '> ',
      '- ',
      '1. ',
      '```',
      'a',
      ' ',
    ];
    let state = 11;
    const next = () => (state = (Math.imul(state, 1664525) + 1013904223) >>> 0) >>> 8;
    const failures: string[] = [];
    for (let i = 0; i < 1500; i++) {
      const text = Array.from({ length: next() % 40 }, () => alphabet[next() % alphabet.length]).join('');
      for (const size of [1, 3]) {
        if (JSON.stringify(piecewise(text, size)) !== JSON.stringify(parseMarkdown(text)))
          failures.push(JSON.stringify(text));
      }
    }
    expect(failures.slice(0, 3)).toEqual([]);
  });

  it.each([
    ['cuts a table by rows', '| a |\n| b |\n| c |', ['| a |', '| b |', '| c |']],
    ['keeps strong text open over lines in one piece', '**a\nb**\nc', ['**a\nb**', 'c']],
    ['keeps a link label open over lines in one piece', '[a\nb](https://e.com)\nc', ['[a\nb](https://e.com)', 'c']],
    ['never cuts inside a fence', '```\na\nb\n```\nc', ['```\na\nb\n```', 'c']],
  ])('%s', (_name, text, pieces) => {
    expect(piecesOf(blockPieces(text, undefined, 1))).toEqual(pieces);
  });
});
