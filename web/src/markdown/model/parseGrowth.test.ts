import { describe, expect, it } from 'vitest';
import { parseMarkdown } from './document';
import { parseSteps } from './scan';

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
