import { describe, expect, it } from 'vitest';
import { classify, parseProse, type LineClass, type ProseBlock } from './blocks';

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

/** The blocks of the lines as their classes group them: runs of one kind, lists never nested. */
function referenceProse(text: string): ProseBlock[] {
  const blocks: ProseBlock[] = [];
  // Whether the last block goes on with a line of its kind.
  let open = false;
  for (const found of text.split('\n').map(referenceClassify)) {
    const last = blocks[blocks.length - 1] as ProseBlock | undefined;
    if (found.kind === 'blank' || found.kind === 'heading' || found.kind === 'rule') {
      if (found.kind !== 'blank') blocks.push(found);
      open = false;
    } else if (open && last?.kind === found.kind) {
      if ('items' in last) last.items.push(found.text);
      else if ('text' in last) last.text += `\n${found.text}`;
    } else {
      const { kind, text: line } = found;
      blocks.push(kind === 'bullets' || kind === 'numbers' ? { kind, items: [line] } : { kind, text: line });
      open = true;
    }
  }
  return blocks;
}

/** Every line of up to `count` of these pieces: each kind's opener, near misses and white space of every sort. */
function lines(count: number): string[] {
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
  for (let length = 0; length < count; length++)
    found = [...found, ...found.flatMap((line) => pieces.map((piece) => line + piece))];
  return [...new Set(found)];
}

describe('classify', () => {
  it('answers what the line patterns tried in order answer, for every line', () => {
    const mismatches = lines(3).filter(
      (line) => JSON.stringify(classify(line)) !== JSON.stringify(referenceClassify(line)),
    );
    expect(mismatches.slice(0, 5)).toEqual([]);
  });
});

describe('parseProse', () => {
  it('groups the lines of a prose text as their classes do, whatever line follows a line', () => {
    const short = lines(2);
    const mismatches = short.flatMap((first) =>
      short
        .map((second) => `${first}\n${second}`)
        .filter((text) => JSON.stringify(parseProse(text)) !== JSON.stringify(referenceProse(text))),
    );
    expect(mismatches.slice(0, 5)).toEqual([]);
  });
});
