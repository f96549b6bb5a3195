// @vitest-environment node
// Whole-reply rendering: the 2 MB reply should take about twice as long as the 1 MB one.
import { renderToStaticMarkup } from 'react-dom/server';
import { bench, describe } from 'vitest';
import { Markdown } from './Markdown';
import { parseMarkdown } from './model/document';

const SECTION = [
  '## Pricing check for *customer 100045*',
  '',
  'The condition record `KNUMH=0000000123` of **PR00** is missing on PRD; see [the note](https://example.com/n).',
  'Unmatched markers stay text: 2 * 3 = 6, a lone [ bracket, a stray ` backtick, snake_case_name and **no close.',
  '- first *item* with `code`',
  '- second item [link](https://example.com/x) and * star',
  '3. numbered',
  '4. again **strong** text',
  '> a quotation with _emphasis_',
  '```abap',
  "SELECT * FROM a005 INTO TABLE @DATA(rows) WHERE kschl = 'PR00'.",
  '```',
  '',
].join('\n');

function reply(bytes: number): string {
  return SECTION.repeat(Math.ceil(bytes / SECTION.length));
}

const ONE_MB = reply(1 << 20);
const TWO_MB = reply(2 << 20);

describe('Markdown reply, parsed', () => {
  bench('1 MB', () => void parseMarkdown(ONE_MB), { iterations: 5, time: 0 });
  bench('2 MB', () => void parseMarkdown(TWO_MB), { iterations: 5, time: 0 });
});

describe('Markdown reply, parsed and rendered', () => {
  bench('1 MB', () => void renderToStaticMarkup(<Markdown text={ONE_MB} />), { iterations: 5, time: 0 });
  bench('2 MB', () => void renderToStaticMarkup(<Markdown text={TWO_MB} />), { iterations: 5, time: 0 });
});
