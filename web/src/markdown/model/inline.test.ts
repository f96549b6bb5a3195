import { describe, expect, it } from 'vitest';
import { INLINE_RULES, parseInline, type InlineMatch } from './inline';
import { Scanner } from './scan';

// The rules as plain patterns; the scanners must find exactly what these find, only faster.
const REFERENCE: Record<string, RegExp> = {
  code: /`([^`\n]+)`/g,
  link: /\[([^\]]+)\]\(([^)\s]+)\)/g,
  strong: /\*\*([\s\S]+?)\*\*/g,
  star: /(?<![A-Za-z0-9_])\*([^*\n]+)\*(?![A-Za-z0-9_])/g,
  underscore: /(?<![A-Za-z0-9_])_([^_\n]+)_(?![A-Za-z0-9_])/g,
};

function referenceFind(rule: string, text: string, from: number): Omit<InlineMatch, 'rule'> | null {
  const pattern = REFERENCE[rule];
  pattern.lastIndex = from;
  const match = pattern.exec(text);
  if (!match) return null;
  return {
    start: match.index,
    end: match.index + match[0].length,
    inner: match[1],
    ...(rule === 'link' ? { target: match[2] } : {}),
  };
}

/** A small deterministic generator, so a failure can be replayed. */
function randomTexts(count: number, seed: number): string[] {
  const alphabet = ['`', '*', '*', '_', '[', ']', '(', ')', ' ', '\n', 'a', 'http://x'];
  let state = seed;
  const next = () => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return state >>> 8;
  };
  return Array.from({ length: count }, () =>
    Array.from({ length: next() % 24 }, () => alphabet[next() % alphabet.length]).join(''),
  );
}

describe('inline scanners', () => {
  // A fresh scanner knows nothing; a shared one answers from what the searches before it saw.
  it.each([
    ['a fresh scanner for each search', (text: string) => () => new Scanner(text)],
    [
      'one scanner for every search of a text',
      (text: string) =>
        (
          (scan) => () =>
            scan
        )(new Scanner(text)),
    ],
  ])('find the same earliest match as the plain patterns, from every position, with %s', (_name, scanners) => {
    const mismatches: string[] = [];
    for (const text of randomTexts(1500, 7)) {
      const scanner = scanners(text);
      for (let from = 0; from <= text.length; from++) {
        for (const { rule, find } of INLINE_RULES) {
          const found = find(scanner(), from);
          const { rule: _, ...scanned } = found ?? { rule };
          const expected = referenceFind(rule, text, from);
          if (JSON.stringify(found ? scanned : null) !== JSON.stringify(expected)) {
            mismatches.push(`${rule} in ${JSON.stringify(text)} from ${from}`);
          }
        }
      }
    }
    expect(mismatches.slice(0, 5)).toEqual([]);
  });
});

describe('parseInline', () => {
  it.each([
    ['plain', [{ kind: 'text', text: 'plain' }]],
    ['', []],
    [
      'a *b* c',
      [
        { kind: 'text', text: 'a ' },
        { kind: 'emphasis', children: [{ kind: 'text', text: 'b' }] },
        { kind: 'text', text: ' c' },
      ],
    ],
    // A refused link is one text run together with its neighbours, nothing parsed inside.
    ['x [*y*](javascript:z) w', [{ kind: 'text', text: 'x [*y*](javascript:z) w' }]],
    [
      '[a](mailto:me@example.com)',
      [{ kind: 'link', href: 'mailto:me@example.com', children: [{ kind: 'text', text: 'a' }] }],
    ],
  ])('%j', (text, expected) => {
    expect(parseInline(text)).toEqual(expected);
  });
});
