import { describe, expect, it } from 'vitest';
import {
  parseCodeBlocks,
  parseHtmlReportBlock,
  parseHtmlReportTitle,
  parseReportTitleFromInfo,
  parseSpecBlock,
} from './reports';

const fence = '```';

describe('parseHtmlReportBlock', () => {
  it.each([
    ['empty text', '', undefined],
    [
      'one report',
      `Here:\n${fence}html-report title='Q3'\n<h1>Q3</h1>\n${fence}\nDone.`,
      { title: 'Q3', html: '<h1>Q3</h1>' },
    ],
    [
      'the last of two',
      `${fence}html-report title="A"\n<p>a</p>\n${fence}\n${fence}html-report title="B"\n<p>b</p>\n${fence}`,
      { title: 'B', html: '<p>b</p>' },
    ],
    ['not closed yet', `${fence}html-report title='Q3'\n<h1>Q3</h1>`, undefined],
    ['no title', `${fence}html-report\n<p>x</p>\n${fence}`, undefined],
    ['title not first', `${fence}html-report lang=en title='Q3'\n<p>x</p>\n${fence}`, undefined],
    [
      'mismatched quotes',
      `${fence}html-report title="Q3' theme=x\n<p>x</p>\n${fence}`,
      { title: 'Q3', html: '<p>x</p>' },
    ],
    [
      'trailing blank lines dropped',
      `${fence}html-report title='T'\n<p>x</p>\n\n\n\n${fence}`,
      { title: 'T', html: '<p>x</p>' },
    ],
    [
      'body ends at backticks mid-line',
      `${fence}html-report title='T'\n<pre>a${fence}b</pre>\n${fence}`,
      { title: 'T', html: '<pre>a' },
    ],
  ])('%s', (_name, text, expected) => {
    expect(parseHtmlReportBlock(text)).toEqual(expected);
    expect(parseHtmlReportTitle(text)).toBe(expected?.title);
  });
});

describe('parseReportTitleFromInfo', () => {
  it.each([
    ["html-report title='Sales KPIs'", 'Sales KPIs'],
    ['html-report title="A" title="B"', 'A'],
    ['html-report title=""', undefined],
    ['html-report title=Sales', undefined],
    ['html-report', undefined],
  ])('%j', (info, expected) => {
    expect(parseReportTitleFromInfo(info)).toBe(expected);
  });
});

describe('parseSpecBlock', () => {
  it.each([
    ['', undefined],
    [`${fence}spec\n# Spec\n\n${fence}`, '# Spec'],
    [`${fence}spec v2 draft\nfirst\n${fence}\n${fence}spec\nsecond\n\n${fence}`, 'second'],
    [`${fence}spec\nunclosed`, undefined],
  ])('%j', (text, expected) => {
    expect(parseSpecBlock(text)).toBe(expected);
  });
});

describe('parseCodeBlocks', () => {
  it('gives every block with a file attribute, in order', () => {
    const text = [
      `${fence}code file="src/zcl_a.abap" lang=abap`,
      'CLASS zcl_a.',
      '',
      fence,
      `${fence}code`,
      'no file',
      fence,
      `${fence}code lang=abap file='src/zcl_b.abap'`,
      'CLASS zcl_b.',
      fence,
      `${fence}code profile='x'`,
      'not a file attribute',
      fence,
    ].join('\n');
    expect(parseCodeBlocks(text)).toEqual([
      { file: 'src/zcl_a.abap', content: 'CLASS zcl_a.' },
      { file: 'src/zcl_b.abap', content: 'CLASS zcl_b.' },
    ]);
  });

  it('gives an empty list for empty text', () => {
    expect(parseCodeBlocks('')).toEqual([]);
  });
});
