import { describe, expect, it } from 'vitest';
import { parseMarkdown } from './document';
import { piecesOf } from './cuts';
import { estimatedHeight, farSegments, segmentText } from './segments';

// Texts whose blocks reach over places where a cut could fall. Small segment sizes put a would-be
// cut at nearly every line.
const TEXTS: [string, string][] = [
  [
    'paragraphs',
    'one line\nsecond line of the same paragraph\n\nnext paragraph\nand its **strong\nover two lines**\n\nlast',
  ],
  ['a list and a loose list', '- a\n- b\n- c\n\n- loose one\n\n- loose two\n\n1. n\n2. m\n\n3. o'],
  ['a table', '| a | b |\n|---|---|\n| 1 | 2 |\n| 3 | 4 |\n\nafter the table'],
  ['a fence with blank lines inside', 'before\n\n```abap\nDATA a.\n\n\nWRITE a.\n\n```\n\nafter\n\n```\n\n```'],
  ['nested quotes', '> outer\n>\n> > inner\n> > still inner\n>\n> outer again\n\n> second quote'],
  ['a report fence', "intro\n\n```html-report title='KPIs'\n<p>a</p>\n\n<p>b</p>\n```\n\noutro"],
  ['an unclosed fence at the end', 'text\n\n```\nopen\n\nso far\n'],
  ['headings and rules', '# One\n\ntext\n\n---\n\n## Two\n***\n### Three\n\n#### not a heading'],
  ['blank lines of spaces, tabs and returns', 'a\n  \nb\n\t\nc\r\n\r\nd\n\u00a0\ne'],
  ['a fence opener right after a cut', 'x\n\n```\ncode\n```\ny\n\n```\nmore\n```'],
  ['blank lines only', '\n\n\n\n'],
  ['a line feed at the end', 'a\n\nb\n\n'],
];

const SIZES = [1, 3, 8, 20];

function segmentedDocument(text: string, size: number) {
  return piecesOf(segmentText(text, undefined, size)).flatMap(parseMarkdown);
}

describe('segmentText', () => {
  it.each(TEXTS)('%s: the segments parse to the document of the whole text', (_name, text) => {
    const whole = parseMarkdown(text);
    for (const size of SIZES) expect(segmentedDocument(text, size)).toEqual(whole);
  });

  it.each(TEXTS)('%s: every prefix parses the same segmented and whole', (_name, text) => {
    for (let end = 0; end <= text.length; end++) {
      const prefix = text.slice(0, end);
      expect(segmentedDocument(prefix, 3)).toEqual(parseMarkdown(prefix));
    }
  });

  it.each(TEXTS)('%s: a text streamed in pieces is cut as the whole text is', (_name, text) => {
    for (const piece of [1, 2, 7]) {
      let segmentation = segmentText('', undefined, 3);
      for (let end = piece; end < text.length + piece; end += piece) {
        segmentation = segmentText(text.slice(0, end), segmentation, 3);
      }
      expect(segmentation).toEqual(segmentText(text, undefined, 3));
    }
  });

  it.each([
    [
      'cuts at blank lines outside fences only',
      'aaaa\n\nbbbb\n\n```\nc\n\nc\n```\n\nd',
      4,
      ['aaaa', 'bbbb', '```\nc\n\nc\n```', 'd'],
    ],
    ['never cuts inside a paragraph', 'aaaa\nbbbb\ncccc', 4, ['aaaa\nbbbb\ncccc']],
    ['waits for a segment of the given size', 'aa\n\nbb\n\ncc', 5, ['aa\n\nbb', 'cc']],
    ['keeps a blank line without its line feed in the tail', 'aaaa\n\n', 4, ['aaaa', '']],
    ['does not cut at a last line still arriving', 'aaaa\n  ', 4, ['aaaa\n  ']],
  ])('%s', (_name, text, size, segments) => {
    expect(piecesOf(segmentText(text, undefined, size))).toEqual(segments);
  });

  // An earlier text and the one that follows it: the later one is cut as if it came alone.
  it.each([
    ['replaced by a shorter text', 'aaaa\n\nbbbb\n\ncc', 'xxxx\n\ncc'],
    ['replaced by a longer text', 'aaaa\n\nbbbb\n\ncc', 'xxxx\n\nyyyy\n\nzzzz\n\nww'],
    ['changed in a finished segment only, and longer', 'aaaa\n\nbbbb\n\ncc', 'aaxa\n\nbbbb\n\nccdd'],
    ['changed in its last character before the last cut', 'aaaa\n\nbbbb\n\ncc', 'aaaa\n\nbbbx\n\ncc'],
    ['shortened to before the last cut', 'aaaa\n\nbbbb\n\ncc', 'aaaa\n\nbb'],
    ['shortened to right at the last cut', 'aaaa\n\nbbbb\n\ncc', 'aaaa\n\nbbbb\n\n'],
    ['shortened within the tail', 'aaaa\n\nbbbb\n\ncccc', 'aaaa\n\nbbbb\n\nc'],
    ['emptied', 'aaaa\n\nbbbb\n\ncc', ''],
    ['extended across a cut', 'aaaa\n\nbb', 'aaaa\n\nbbbb\n\ncccc\n\ndd'],
    ['extended by a fence over blank lines', 'aaaa\n\nbbbb\n\n', 'aaaa\n\nbbbb\n\n```\nc\n\nc\n\n```\n\ndd'],
    ['given a fence opener in a finished segment', 'aaaa\n\nbbbb\n\ncccc\n\ndd', '```\na\n\nbbbb\n\ncccc\n\ndd'],
    ['rid of the fence opener in a finished segment', '```\na\n```\n\nbbbb\n\ncc', '``\na\n```\n\nbbbb\n\ncc'],
    ['ending a fence that spanned a cut', 'aaaa\n\n```\nb\n\nb\n\nb', 'aaaa\n\n```\nb\n\nb\n\nb\n```\n\ncccc\n\nd'],
  ])('%s, is cut as that text alone', (_name, earlier, later) => {
    for (const size of SIZES) {
      const followed = segmentText(later, segmentText(earlier, undefined, size), size);
      expect(followed).toEqual(segmentText(later, undefined, size));
      expect(piecesOf(followed).flatMap(parseMarkdown)).toEqual(parseMarkdown(later));
    }
  });

  it('keeps the same list of finished segments until another one finishes', () => {
    const earlier = segmentText('aaaa\n\nbbbb\n\ncc', undefined, 4);
    expect(segmentText('aaaa\n\nbbbb\n\ncccc', earlier, 4).done).toBe(earlier.done);
    const next = segmentText('aaaa\n\nbbbb\n\ncccc\n\nd', earlier, 4);
    expect(next.done).toEqual(['aaaa', 'bbbb', 'cccc']);
    expect(earlier.done).toEqual(['aaaa', 'bbbb']);
  });
});

describe('farSegments', () => {
  // Each of these segments is estimated at one row per line.
  const rows = (count: number) => Array.from({ length: count }, () => 'a line').join('\n');
  const ROW = estimatedHeight(rows(1));
  const SEGMENTS = [rows(10), rows(10), rows(10), rows(10)];

  it.each([
    ['leaves nothing far within the reach', 40 * ROW, []],
    ['keeps the segment that crosses the reach', 15 * ROW, [0, 1]],
    ['keeps the segment that ends right at the reach', 10 * ROW, [0, 1]],
    ['keeps the last segment, however short the reach', 0, [0, 1, 2]],
  ])('%s', (_name, near, far) => {
    expect([...farSegments(SEGMENTS, near)].sort()).toEqual(far);
  });

  it('weighs segments by their estimated height, not by their length', () => {
    // 50 short lines: few characters, but taller than the reach.
    expect([...farSegments([rows(50), rows(50), rows(1)], 20 * ROW)]).toEqual([0]);
    // One long line of as many characters wraps to far fewer rows.
    expect([...farSegments([rows(1), 'x'.repeat(349), rows(1)], 20 * ROW)]).toEqual([]);
  });
});
