import { describe, expect, it } from 'vitest';
import { blockPieces, KeptParses } from './blockPieces';
import { piecesOf } from './cuts';
import { parseMarkdown } from './document';
import { parseSteps } from './scan';
import { segmentText } from './segments';

// Inputs that make a backtracking parser go quadratic, each a unit repeated to the size asked for.
const PATHOLOGICAL: [string, (size: number) => string][] = [
  ['link openers without a target close', repeated('[a](')],
  ['link targets without a close', repeated('[a](b')],
  ['angle-bracket targets without a close', repeated('[a](<b')],
  ['link targets overtaken by code spans', repeated('`[a](`')],
  ['label openers without a close', repeated('[')],
  ['nested brackets', (size) => `${'['.repeat(size / 2)}${']'.repeat(size / 2)}`],
  ['labels without a target', repeated('[a]')],
  ['star openers without a partner', repeated('*a ')],
  ['star closers without a partner', repeated('a* ')],
  ['underscore openers without a partner', repeated('_a ')],
  ['strong openers without a partner', repeated('**a ')],
  ['strong openers, one per line', repeated('**a\n')],
  ['a run of stars', repeated('*')],
  ['a run of underscores', repeated('_')],
  ['a run of backticks', repeated('`')],
  ['unclosed code spans', repeated('`a ')],
  ['every marker, interleaved', repeated('*[`_](')],
  ['a long table', (size) => `| a | b |\n|---|---|\n${repeated('| *1 | [2](x |\n')(size)}`],
  ['a long list', repeated('- item **x [y](\n')],
  ['a long numbered list', repeated('1. item `x _y\n')],
  ['a long quotation', repeated('> quoted *x [y\n')],
];

const TYPICAL = [
  '## Pricing check for *customer 100045*',
  '',
  'The condition record `KNUMH=0000000123` of **PR00** is missing; see [the note](https://example.com/n).',
  '- first *item* with `code`',
  '- second item [link](https://example.com/x)',
  '',
].join('\n');

function repeated(unit: string): (size: number) => string {
  return (size) => unit.repeat(Math.ceil(size / unit.length)).slice(0, size);
}

function stepsOf(text: string): number {
  parseSteps.count = 0;
  parseMarkdown(text);
  return parseSteps.count;
}

const N = 4096;
const SIZES = [N, 2 * N, 4 * N, 8 * N];
/** Linear work gives 1; the square of the length, 2. */
const MAX_EXPONENT = 1.1;
/** At most this many times the steps of a typical reply of the same length. */
const MAX_FACTOR = 4;

describe('parseMarkdown, counted in characters looked at', () => {
  it.each(PATHOLOGICAL)('%s: the work grows with the length', (_name, make) => {
    const steps = SIZES.map((size) => stepsOf(make(size)));
    const exponent = Math.log(steps[steps.length - 1] / steps[0]) / Math.log(SIZES[SIZES.length - 1] / SIZES[0]);
    expect({ steps, exponent: Number(exponent.toFixed(2)) }).toEqual({
      steps,
      exponent: expect.toSatisfy((e: number) => e <= MAX_EXPONENT) as unknown,
    });
  });

  it.each(PATHOLOGICAL)('%s: within a small factor of a typical reply', (_name, make) => {
    const size = 8 * N;
    const factor = stepsOf(make(size)) / stepsOf(repeated(TYPICAL)(size));
    expect(factor).toBeLessThanOrEqual(MAX_FACTOR);
  });
});

// Long blocks without a blank line, each grown by a chunk at a time as a streamed reply is.
const GROWING: [string, (size: number) => string, string][] = [
  ['a paragraph with strong text left open', (size) => `**open ${repeated('words of a line\n')(size)}`, 'more words\n'],
  ['a paragraph with a strong close far on', (size) => `a **b\n${repeated('words\n')(size)}c** d\n`, 'more words\n'],
  ['a paragraph with a link label left open', (size) => `[open ${repeated('words of a line\n')(size)}`, 'more words\n'],
  [
    'a paragraph with a label, then strong text, left open',
    (size) => `[open **strong ${repeated('words of a line\n')(size)}`,
    'more words\n',
  ],
  [
    'a paragraph with strong text, then a label, left open',
    (size) => `**strong [open ${repeated('words of a line\n')(size)}`,
    'more words\n',
  ],
  [
    'a paragraph whose labels close a line on',
    (size) => repeated('a [label\nends](https://e.com) here\n')(size),
    'a [label\nends](https://e.com) here\n',
  ],
  ['a quotation with a link label left open', (size) => `> [open\n${repeated('> quoted line\n')(size)}`, '> more\n'],
  ['a code block', (size) => `\`\`\`abap\n${repeated('WRITE row-kunnr.\n')(size)}`, '  ENDIF.\n'],
  ['a quotation', (size) => repeated('> quoted *x* `y` and [z](https://e.com)\n')(size), '> more\n'],
  ['a quotation with strong text left open', (size) => `> **open\n${repeated('> quoted line\n')(size)}`, '> more\n'],
  ['a table', (size) => `| a | b |\n|---|---|\n${repeated('| **1** | [2](https://e.com) |\n')(size)}`, '| 3 | 4 |\n'],
  ['a list', repeated('- item *x* `y`\n'), '- one more\n'],
  ['a paragraph', repeated('plain words of a line\n'), 'more words\n'],
];

/** Chunks are appended until this much has come: enough for several pieces, whatever the block's length before. */
const APPENDED_CHARS = 6144;

/**
 * The characters looked at by the appends of a renderer's model, from `text` on, each chunk cut
 * in two where it falls: the segments, the tail segment's pieces, and the pieces parsed again.
 * (Beside them each append compares the grown text with the one before, in bulk.)
 */
function appendSteps(text: string, chunk: string): number {
  let shown = text;
  let segments = segmentText(shown);
  let pieces = blockPieces(shown.slice(segments.tailStart));
  const parses = new KeptParses();
  parses.blocks(piecesOf(pieces), pieces.entries);
  parseSteps.count = 0;
  for (let appended = 0; appended < APPENDED_CHARS; appended += chunk.length) {
    for (const part of [chunk.slice(0, 3), chunk.slice(3)]) {
      shown += part;
      const before = segments.done.length;
      segments = segmentText(shown, segments);
      const tail = shown.slice(segments.tailStart);
      pieces = blockPieces(tail, segments.done.length === before ? pieces : undefined);
      parses.blocks(piecesOf(pieces), pieces.entries);
    }
  }
  return parseSteps.count;
}

/** An append's work grows with the block by at most this exponent; a parse of the whole block, 1. */
const MAX_APPEND_EXPONENT = 0.25;
const BLOCK_SIZES = [8 * N, 16 * N, 32 * N, 64 * N];

describe('an append to a long block, counted in characters looked at', () => {
  it.each(GROWING)('%s: the work follows the append, not the block', (_name, make, chunk) => {
    const steps = BLOCK_SIZES.map((size) => appendSteps(make(size), chunk));
    const exponent =
      Math.log(steps[steps.length - 1] / steps[0]) / Math.log(BLOCK_SIZES[BLOCK_SIZES.length - 1] / BLOCK_SIZES[0]);
    expect({ steps, exponent: Number(exponent.toFixed(2)) }).toEqual({
      steps,
      exponent: expect.toSatisfy((e: number) => e <= MAX_APPEND_EXPONENT) as unknown,
    });
  });
});
