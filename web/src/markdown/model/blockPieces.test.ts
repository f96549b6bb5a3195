import { describe, expect, it } from 'vitest';
import { blockPieces, drawnBlocks, parseRun, type DrawnBlock } from './blockPieces';
import { piecesOf } from './cuts';
import { parseMarkdown, type DocumentBlock } from './document';
import type { InlineNode } from './inline';
import { blockByLine } from './strongByLine.testing';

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
    'strong text left open to the end',
    rows(12, (i) => (i === 1 ? 'a **open' : `line ${i} [x](https://e.com) *e* \`c\``)),
  ],
  [
    'strong text closed many lines on',
    rows(12, (i) => (i === 1 ? 'a **open*e*' : i === 9 ? 'shut** _u_ **again' : `l ${i}`)),
  ],
  [
    'a closer in a code span and a label inside strong text',
    rows(10, (i) => ['x **a', 'b [c', 'd] `**` e', 'f'][i % 4]),
  ],
  [
    'strong text left open as its paragraph ends',
    `${rows(6, (i) => (i ? `p ${i}` : '**p'))}\n\n${rows(6, (i) => `q ${i}**`)}`,
  ],
  [
    'a quotation with strong text over many lines',
    rows(12, (i) => (i === 0 ? '> **q' : i === 10 ? '> end** r' : `> q ${i}`)),
  ],
  ['a long code fence with empty lines', `\`\`\`\n${rows(20, (i) => (i % 3 ? `c ${i}` : ''))}\n\n\`\`\`\nafter`],
  ['a long code fence left open', `\`\`\`abap\n${rows(20, (i) => (i % 4 ? `c ${i}` : ''))}\n\n`],
  ['a fence after strong text left open', `a **b\nc\n\`\`\`\n${rows(8, (i) => `c ${i} **`)}\n\`\`\`\nd**`],
  ['a link label left open to the end', rows(12, (i) => (i === 1 ? 'a [open *e*' : `line ${i} **s** \`c\``))],
  [
    'a label, then strong text, left open over lines',
    rows(12, (i) => (i === 1 ? 'a [b **c' : i === 6 ? 'd** e](https://e.com) f' : `l ${i}`)),
  ],
  [
    'a label left open and strong text that closes should it fail',
    rows(12, (i) => (i === 1 ? 'a [b **c' : i === 4 ? 'd** e' : i === 8 ? 'g] h' : `l ${i}`)),
  ],
  [
    'a label inside strong text over lines',
    rows(12, (i) => (i === 1 ? '**a [b' : i === 5 ? 'c](https://e.com) d' : i === 9 ? 'e** f' : `l ${i}`)),
  ],
  ['a label that fails lines on', rows(10, (i) => (i === 1 ? '[a' : i === 7 ? 'b] (https://e.com)' : `l ${i}`))],
  [
    'a label closed into a refused link',
    rows(10, (i) => (i === 1 ? '[a **b' : i === 6 ? 'c](javascript:x) **d' : `l ${i} *e*`)),
  ],
  ['labels closed and opened again line by line', rows(12, (i) => `x](https://e.com/${i}) **y [z`)],
  [
    'a label in a quotation over lines',
    rows(10, (i) => (i === 1 ? '> [a' : i === 6 ? '> b](https://e.com)' : `> q ${i}`)),
  ],
  [
    'a label whose paragraph ends first',
    rows(10, (i) => (i === 1 ? '[a' : i === 4 ? '- item' : i === 6 ? 'c](https://e.com)' : `l ${i}`)),
  ],
  [
    'a target that strong text cuts off',
    rows(8, (i) => (i === 1 ? '**a [b' : i === 4 ? 'c](http://x**y) d' : `l ${i}`)),
  ],
  [
    'a label in a code span inside strong text',
    rows(8, (i) => (i === 1 ? '**a `[` b' : i === 4 ? 'c](https://e.com) d**' : `l ${i}`)),
  ],
  [
    'kinds changing every line',
    rows(12, (i) => ['para *a', '> quote b*', '- item', '1. num', '# head', '---', 'x'][i % 7]),
  ],
];

const SIZES = [1, 3, 8, 20];

/** A drawn block as one parse of the whole gives it: the parts of a block joined again. */
function joined(block: DrawnBlock): DocumentBlock {
  if (!('parts' in block)) return block;
  if (block.kind === 'code') return { kind: 'code', text: block.parts.join('\n') };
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

/** The blocks the pieces draw, joined again; strong text over lines is drawn a line's run at a time. */
function piecewise(text: string, size: number): DocumentBlock[] {
  const cuts = blockPieces(text, undefined, size);
  return drawnBlocks(piecesOf(cuts), cuts.entries, parseRun).map(joined).map(blockByLine);
}

const whole = (text: string) => parseMarkdown(text).map(blockByLine);

describe('blockPieces', () => {
  it.each(TEXTS)('%s: the pieces draw the blocks of the whole text', (_name, text) => {
    for (const size of SIZES) expect(piecewise(text, size)).toEqual(whole(text));
  });

  it.each(TEXTS)('%s: every prefix draws the blocks of its whole text', (_name, text) => {
    for (let end = 0; end <= text.length; end++) {
      const prefix = text.slice(0, end);
      expect(piecewise(prefix, 3)).toEqual(whole(prefix));
    }
  });

  it.each(TEXTS)('%s: a code block is open while the text ends inside its fence', (_name, text) => {
    for (let end = 0; end <= text.length; end++) {
      const prefix = text.slice(0, end);
      const cuts = blockPieces(prefix, undefined, 3);
      const last = drawnBlocks(piecesOf(cuts), cuts.entries, parseRun).at(-1);
      const fenceLines = prefix.split('\n').filter((line) => line.startsWith('```')).length;
      expect(last?.kind === 'code' && last.open).toBe(last?.kind === 'code' && fenceLines % 2 === 1);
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
      '](a b)',
      '](javascript:x)',
      '(',
      ')',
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
        if (JSON.stringify(piecewise(text, size)) !== JSON.stringify(whole(text))) failures.push(JSON.stringify(text));
      }
    }
    expect(failures.slice(0, 3)).toEqual([]);
  });

  it.each([
    ['cuts a table by rows', '| a |\n| b |\n| c |', ['| a |', '| b |', '| c |']],
    ['cuts strong text open over lines, the piece after going on inside it', '**a\nb**\nc', ['**a', 'b**', 'c']],
    ['cuts a link label open over lines', '[a\nb](https://e.com)\nc', ['[a', 'b](https://e.com)', 'c']],
    ['cuts a code fence after lines with text', '```\na\n\nb\n```\nc', ['```\na', '\nb', '```', 'c']],
    [
      'never cuts inside a report fence',
      "```html-report title='R'\na\nb\n```\nc",
      ["```html-report title='R'\na\nb\n```", 'c'],
    ],
  ])('%s', (_name, text, pieces) => {
    expect(piecesOf(blockPieces(text, undefined, 1))).toEqual(pieces);
  });

  // The pieces a link joins are parsed as one while the last of them grows: it ends at once.
  it('cuts a piece that closes a label left open before it at that line, however short', () => {
    const text = `[${'a'.repeat(12)}\nb](https://e.com)\nc\nd`;
    expect(piecesOf(blockPieces(text, undefined, 10))).toEqual([`[${'a'.repeat(12)}`, 'b](https://e.com)', 'c\nd']);
  });
});
