import { describe, expect, it } from 'vitest';
import { classify, type LineClass } from './blocks';

// The line classes as plain patterns tried in order; `classify` must answer exactly what these do.
function referenceClassify(line: string): LineClass {
  if (/^\s*$/.test(line)) return { kind: 'blank' };
  let match = /^(#{1,3})\s+(.*)$/s.exec(line);
  if (match) return { kind: 'heading', level: match[1].length as 1 | 2 | 3, text: match[2] };
  if (/^(-{3,}|\*{3,}|_{3,})\s*$/.test(line)) return { kind: 'rule' };
  if ((match = /^>\s?(.*)$/s.exec(line))) return { kind: 'quote', text: match[1] };
  if ((match = /^[-*+]\s+(.*)$/s.exec(line))) return { kind: 'bullets', text: match[1] };
  if ((match = /^\d+\.\s+(.*)$/s.exec(line))) return { kind: 'numbers', text: match[1] };
  return { kind: 'paragraph', text: line };
}

/** Every line of up to three of these pieces: each kind's opener, near misses and white space of every sort. */
function lines(): string[] {
  const pieces = [
    '#',
    '-',
    '*',
    '_',
    '+',
    '>',
    '1',
    '.',
    '-'.repeat(3),
    '*'.repeat(3),
    ' ',
    '\t',
    '\r',
    '\u00a0',
    '\u2028',
    '\ufeff',
    'a',
  ];
  let found = [''];
  for (let length = 0; length < 3; length++)
    found = [...found, ...found.flatMap((line) => pieces.map((piece) => line + piece))];
  return [...new Set(found)];
}

describe('classify', () => {
  it('answers what the line patterns tried in order answer, for every line', () => {
    const mismatches = lines().filter(
      (line) => JSON.stringify(classify(line)) !== JSON.stringify(referenceClassify(line)),
    );
    expect(mismatches.slice(0, 5)).toEqual([]);
  });
});
