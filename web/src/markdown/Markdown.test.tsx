import { act, render } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { Markdown } from './Markdown';
import { parseMarkdown, type DocumentBlock } from './model/document';
import type { InlineNode } from './model/inline';
import { blockByLine } from './model/strongByLine.testing';

/** A compact outline of the rendered tree: tag(children), texts quoted, a few attributes shown. */
function outline(node: Node): string {
  if (node.nodeType === Node.TEXT_NODE) return JSON.stringify(node.textContent);
  const element = node as Element;
  if (element.getAttribute('aria-hidden') === 'true') return '';
  let tag = element.tagName.toLowerCase();
  const href = element.getAttribute('href');
  if (href !== null) tag += `[${href}]`;
  const role = element.getAttribute('role');
  if (role) tag += `[${role}${element.getAttribute('aria-busy') === 'true' ? ' busy' : ''}]`;
  if (tag === 'button') return `button[${element.getAttribute('aria-label')}]`;
  const children = [...element.childNodes].map(outline).filter(Boolean);
  return children.length ? `${tag}(${children.join(',')})` : tag;
}

/** The blocks of a rendered text, over all its segments. */
function blocksOf(container: Element): string {
  const root = container.firstElementChild as Element;
  return [...root.children].flatMap((segment) => [...segment.childNodes].map(outline)).join(' ');
}

/** The outline the tree of a parse is drawn as, for the blocks the long-block tests use. */
function inlineOutline(nodes: InlineNode[]): string {
  return nodes
    .map((node) => {
      switch (node.kind) {
        case 'text':
          return JSON.stringify(node.text);
        case 'code':
          return `code(${JSON.stringify(node.text)})`;
        case 'link':
          return `a[${node.href}](${inlineOutline(node.children)})`;
        case 'strong':
          return node.children.length ? `strong(${inlineOutline(node.children)})` : 'strong';
        case 'emphasis':
          return `em(${inlineOutline(node.children)})`;
      }
    })
    .join(',');
}

/** A strong element split at the line feeds of its own text, as `strongByLine` splits one of a parse. */
function splitByLine(strong: Element): void {
  const runs: Node[] = [];
  let run = document.createElement('strong');
  for (const child of [...strong.childNodes]) {
    if (child.nodeType !== Node.TEXT_NODE) {
      run.append(child);
      continue;
    }
    (child.textContent ?? '').split('\n').forEach((line, index) => {
      if (index > 0) {
        runs.push(run, document.createTextNode('\n'));
        run = document.createElement('strong');
      }
      if (line) run.append(line);
    });
  }
  strong.replaceWith(...runs, run);
}

function blockOutline(block: DocumentBlock): string {
  switch (block.kind) {
    case 'paragraph':
      return `p(${inlineOutline(block.content)})`;
    case 'quote':
      return `blockquote(${inlineOutline(block.content)})`;
    case 'bullets':
    case 'numbers':
      return `${block.kind === 'bullets' ? 'ul' : 'ol'}(${block.items.map((item) => `li(${inlineOutline(item)})`).join(',')})`;
    default:
      throw new Error(`no outline for ${block.kind}`);
  }
}

function rendered(text: string): string {
  return blocksOf(render(<Markdown text={text} />).container);
}

const COPY = 'button[copy code]';
const building = (label: string) => `div[status busy](span(${JSON.stringify(label)}))`;
const built = (label: string) => `div[status](span(${JSON.stringify(label)}),span("View in preview"))`;

describe('Markdown blocks', () => {
  it.each([
    // Fences and their streaming states.
    ['```ts\nconst a = 1;\n```', `div(pre[code](span(code[none]("const a = 1;"))),${COPY})`],
    ['```\nopen\nso far\n', `div(pre[code](span(code[none]("open\\nso far"))),${COPY})`],
    ['```\na\n\n```', `div(pre[code](span(code[none]("a"))),${COPY})`],
    [
      '```\n*not* **parsed**\n``` trailing words\nafter',
      `div(pre[code](span(code[none]("*not* **parsed**"))),${COPY}) p("after")`,
    ],
    [' ```\nindented', 'p(" ```\\nindented")'],
    ['``\ntwo', 'p("``\\ntwo")'],
    ['before\n```\nx\n```', `p("before") div(pre[code](span(code[none]("x"))),${COPY})`],
    // Report fences: the body never shows.
    ["```html-report title='Sales KPIs'\n<h1>secret</h1>", building('Building report: Sales KPIs…')],
    ["```html-report title='Sales KPIs'\n<h1>secret</h1>\n```", built('Built report: Sales KPIs')],
    ['```html-report\n<p>x</p>\n```', built('Built your report')],
    ['```html-report', building('Building your report…')],
    ['```html-reports\n<b>x</b>\n```', `div(pre[code](span(code[none]("<b>x</b>"))),${COPY})`],
    ['```html-report\ttitle="T"\nx\n```\nafter', `${built('Built report: T')} p("after")`],
    // Headings and their near misses.
    ['# One', 'h1("One")'],
    ['### Three *em*', 'h3("Three ",em("em"))'],
    ['#### Four', 'p("#### Four")'],
    ['#word', 'p("#word")'],
    // Rules.
    ['***', 'hr'],
    ['---  ', 'hr'],
    ['___', 'hr'],
    ['--', 'p("--")'],
    ['* * *', 'ul(li(em(" ")))'],
    // Quotations join their lines by line feeds.
    ['> one\n>two\n>  three', 'blockquote("one\\ntwo\\n three")'],
    // Lists: never nested, no continuation lines, numbered from 1.
    ['- a\n* b\n+ c', 'ul(li("a"),li("b"),li("c"))'],
    ['3. c\n4. d\n5. e', 'ol(li("c"),li("d"),li("e"))'],
    ['- a\n  - nested', 'ul(li("a")) p("  - nested")'],
    ['- item\ncontinued', 'ul(li("item")) p("continued")'],
    ['-item', 'p("-item")'],
    ['1.item', 'p("1.item")'],
    ['- a\n1. b', 'ul(li("a")) ol(li("b"))'],
    // Paragraphs keep their line breaks; a blank line ends a block.
    ['one\ntwo\n\nthree', 'p("one\\ntwo") p("three")'],
    ['| a | b |\n|---|---|', 'p("| a | b |\\n|---|---|")'],
    ['Title\n=====', 'p("Title\\n=====")'],
    ['', ''],
    // Lines that end in a carriage return keep their classes.
    [
      '# Title\r\n- item\r\n> quote\r\n2. n\r',
      'h1("Title\\r") ul(li("item\\r")) blockquote("quote\\r") ol(li("n\\r"))',
    ],
  ])('%j', (source, expected) => {
    expect(rendered(source)).toBe(expected);
  });

  it('numbers a list from 1 whatever the source says', () => {
    const { container } = render(<Markdown text={'7. seven\n8. eight'} />);
    expect(container.querySelector('ol')?.hasAttribute('start')).toBe(false);
  });
});

describe('Markdown inline', () => {
  it.each([
    [
      '`code` and **strong** and *em* and _em_',
      'p(code("code")," and ",strong("strong")," and ",em("em")," and ",em("em"))',
    ],
    ['snake_case_name stays', 'p("snake_case_name stays")'],
    ['a _word_ here', 'p("a ",em("word")," here")'],
    ['2*3*4', 'p("2*3*4")'],
    ['**two\nlines**', 'p(strong("two\\nlines"))'],
    ['`**not strong**`', 'p(code("**not strong**"))'],
    ['**`code` inside**', 'p(strong(code("code")," inside"))'],
    ['*a `b* c`', 'p(em("a `b")," c`")'],
    ['x `a *b` c*', 'p("x ",code("a *b")," c*")'],
    ['[**bold** label](https://x.example/a)', 'p(a[https://x.example/a](strong("bold")," label"))'],
    ['`a\nb`', 'p("`a\\nb`")'],
    ['** lonely', 'p("** lonely")'],
    ['[unclosed](https://x.example', 'p("[unclosed](https://x.example")'],
  ])('%j', (source, expected) => {
    expect(rendered(source)).toBe(expected);
  });

  it.each([
    ['https://example.com/a?b=1#c'],
    ['http://example.com'],
    ['HTTPS://EXAMPLE.COM'],
    ['mailto:someone@example.com'],
  ])('links %s exactly as written, in a new context without opener or referrer', (target) => {
    const { container } = render(<Markdown text={`see [the page](${target})`} />);
    const link = container.querySelector('a') as HTMLAnchorElement;
    expect(link.getAttribute('href')).toBe(target);
    expect(link.getAttribute('target')).toBe('_blank');
    expect(link.getAttribute('rel')).toBe('noopener noreferrer');
    expect(link.getAttribute('referrerpolicy')).toBe('no-referrer');
    expect(link.textContent).toBe('the page');
  });
});

// Hostile input must come out as the text that was typed, and as nothing else.
describe('Markdown against hostile input', () => {
  it.each([
    ['script element', '<script>alert(1)</script>'],
    ['event handler', '<img src=x onerror="alert(1)">'],
    ['style injection', '<style>body{display:none}</style><div style="position:fixed">x</div>'],
    ['javascript: link', '[click](javascript:alert(1))'],
    ['javascript: in mixed case', '[click](JaVaScRiPt:alert(1))'],
    ['javascript: behind a control character', '[click](\u0001javascript:alert(1))'],
    ['data: link', '[click](data:text/html,<script>alert(1)</script>)'],
    ['relative target', '[click](/etc/passwd)'],
    ['protocol-relative target', '[click](//evil.example/x)'],
    ['image', '![pixel](javascript:alert(1))'],
    ['vbscript: link with markers inside', '[**bold**](vbscript:msgbox)'],
    ['character reference', '&lt;b&gt; &amp; &#x3C;script&#x3E;'],
    ['raw HTML in a fence', '```html\n<script>alert(1)</script>\n```'],
    ['raw HTML in inline code', '`<iframe src="javascript:alert(1)">`'],
    ['autolink', '<javascript:alert(1)> <https://example.com>'],
    ['HTML in a heading and list', '# <b onclick="x()">h</b>\n- <a href="javascript:x">y</a>'],
  ])('%s shows literally', (_name, source) => {
    const { container } = render(<Markdown text={source} />);
    const root = container.firstElementChild as Element;
    const allowed = new Set(['DIV', 'P', 'H1', 'PRE', 'CODE', 'UL', 'LI', 'STRONG', 'EM', 'BUTTON', 'SPAN']);
    for (const element of root.querySelectorAll('*')) {
      expect(allowed.has(element.tagName), element.tagName).toBe(true);
      for (const attribute of element.attributes) expect(attribute.name).not.toMatch(/^on|^style$|^src$/);
    }
    const typed = source
      .replace(/^```.*$/gm, '')
      .replace(/^# |^- /gm, '')
      .replace(/`/g, '');
    const shown = (root.textContent ?? '').replace(/\u200b/g, '').replace(/copy$/, '');
    for (const piece of typed.split('\n').filter(Boolean)) expect(shown).toContain(piece);
  });

  it('never shows the body of a report, scripts included', () => {
    const { container } = render(
      <Markdown text={"```html-report title='T'\n<script>alert(1)</script>\n```\n```html-report\n<b>open"} />,
    );
    expect(container.textContent).not.toMatch(/alert|<b>/);
    expect(container.querySelectorAll('[role=status]')).toHaveLength(2);
  });

  it('shows a title only as text', () => {
    const { container } = render(<Markdown text={"```html-report title='<img src=x onerror=alert(1)>'\n```"} />);
    expect(container.querySelector('img')).toBeNull();
    expect(container.textContent).toContain('Built report: <img src=x onerror=alert(1)>');
  });
});

// Long texts are drawn segment by segment; far-off segments wait as placeholders.
describe('Markdown of a long reply', () => {
  const SECTION = [
    '## Step',
    '',
    `A paragraph with **strong text\nover two lines** and \`code\`. ${'More words of the step. '.repeat(30)}`,
    '- a list',
    '- of items',
    '',
    '| a | b |',
    '|---|---|',
    '',
    '```abap',
    'DATA a.',
    '',
    'WRITE a.',
    '```',
    '> a quote',
    '>',
    '> > nested',
    '',
  ].join('\n');
  const LONG = SECTION.repeat(Math.ceil((52 * 1024) / SECTION.length));
  const segmentCount = (container: Element) => container.querySelectorAll('.md-segment').length;

  /** An observer the test drives: `reveal` tells it which observed elements came near the view. */
  function fakeObserver() {
    const observed = new Set<Element>();
    let notify: IntersectionObserverCallback = () => {};
    class FakeIntersectionObserver {
      constructor(callback: IntersectionObserverCallback) {
        notify = callback;
      }
      observe(element: Element) {
        observed.add(element);
      }
      unobserve(element: Element) {
        observed.delete(element);
      }
      disconnect() {
        observed.clear();
      }
    }
    vi.stubGlobal('IntersectionObserver', FakeIntersectionObserver);
    const reveal = (elements: Element[]) =>
      act(() =>
        notify(
          elements.map((target) => ({ target, isIntersecting: true }) as IntersectionObserverEntry),
          {} as IntersectionObserver,
        ),
      );
    return { observed, reveal };
  }

  afterEach(() => {
    vi.unstubAllGlobals();
  });

  it('streamed in pieces, draws the same blocks as drawn at once', () => {
    const once = rendered(LONG);
    const { container, rerender } = render(<Markdown text="" />);
    for (let end = 4999; end < LONG.length + 4999; end += 4999) rerender(<Markdown text={LONG.slice(0, end)} />);
    expect(segmentCount(container)).toBeGreaterThan(10);
    expect(blocksOf(container)).toBe(once);
  });

  // Blocks far longer than a piece, with no blank line to cut at: drawn in pieces, the tree of one parse.
  const rows = (count: number, row: (i: number) => string) =>
    Array.from({ length: count }, (_, i) => row(i)).join('\n');
  it.each([
    ['a long table', `| a | b |\n|---|---|\n${rows(300, (i) => `| ${i} | **b${i}** [c](https://e.com/${i}) |`)}`],
    ['a long paragraph with strong text over lines', rows(400, (i) => (i % 2 ? `closes** ${i}` : `opens **${i}`))],
    [
      'a long paragraph with link labels over lines',
      rows(600, (i) =>
        i % 40 === 0
          ? `see [the ${i}`
          : i % 40 === 20
            ? `note ${i} **x`
            : i % 40 === 39
              ? `here](https://e.com/${i}) y**`
              : `words of line ${i} in a label`,
      ),
    ],
    ['a long quotation', rows(300, (i) => `> quoted *${i}* and \`code\``)],
    ['a long numbered list', rows(300, (i) => `${i + 5}. item _${i}_`)],
  ])('%s: drawn in pieces, streamed or at once, is the tree of one parse', (_name, text) => {
    const expected = parseMarkdown(text).map(blockByLine).map(blockOutline).join(' ');
    const once = render(<Markdown text={text} />).container;
    const { container, rerender } = render(<Markdown text="" />);
    for (let end = 97; end < text.length + 97; end += 97) rerender(<Markdown text={text.slice(0, end)} />);
    for (const drawn of [once, container]) {
      // A long paragraph's runs and a long list's pieces are blocks of their own: without them, the
      // tree of one parse, where the line feed that joins two runs stands between them.
      for (const part of drawn.querySelectorAll('.md-part'))
        part.replaceWith(...part.childNodes, part.nextElementSibling ? '\n' : '');
      for (const part of drawn.querySelectorAll('.md-items')) part.replaceWith(...part.childNodes);
      for (const paragraph of drawn.querySelectorAll('p[role="paragraph"]')) paragraph.removeAttribute('role');
      for (const strong of drawn.querySelectorAll('strong')) splitByLine(strong);
      drawn.normalize();
      expect(blocksOf(drawn)).toBe(expected);
    }
  });

  it.each([
    ['changed at its start', LONG, `# Changed${LONG.slice(6)}`],
    ['shortened across cuts', LONG, LONG.slice(0, 9000)],
    ['extended across cuts', LONG.slice(0, 9000), LONG],
    ['given a fence opener before its cuts', LONG, `\`\`\`\n${LONG}`],
    ['replaced by a short text', LONG, 'short'],
    ['with its heading given another level', '# a **b**', '## a **b**'],
    ['with its paragraph made a quotation', 'a **b** c', '> a **b** c'],
    ['with its long paragraph cut to one line', rows(400, (i) => `line **${i}**`), 'line **0**'],
    ['with its one line grown into a long paragraph', 'line **0**', rows(400, (i) => `line **${i}**`)],
  ])('%s, draws the blocks of the new text alone', (_name, earlier, later) => {
    const { container, rerender } = render(<Markdown text={earlier} />);
    rerender(<Markdown text={later} />);
    expect(blocksOf(container)).toBe(rendered(later));
  });

  it('draws far-off segments once they near the view, and then the same blocks', () => {
    const { observed, reveal } = fakeObserver();
    const { container } = render(<Markdown text={LONG} />);
    const placeholders = [...container.querySelectorAll('.md-placeholder')];
    expect(placeholders.length).toBeGreaterThan(2);
    expect(placeholders.every((p) => observed.has(p) && (p as HTMLElement).style.height !== '')).toBe(true);
    // The text near the end is drawn at once.
    expect(container.querySelector('.markdown > :last-child h2')).not.toBeNull();

    reveal(placeholders.slice(-2));
    expect(container.querySelectorAll('.md-placeholder')).toHaveLength(placeholders.length - 2);
    reveal([...container.querySelectorAll('.md-placeholder')]);
    expect(container.querySelectorAll('.md-placeholder')).toHaveLength(0);
    expect(observed.size).toBe(0);
    vi.unstubAllGlobals();
    expect(blocksOf(container)).toBe(rendered(LONG));
  });

  it('draws at once only what a window could show near the end', () => {
    fakeObserver();
    const drawnAtOnce = (windowHeight: number) => {
      vi.stubGlobal('innerHeight', windowHeight);
      const { container, unmount } = render(<Markdown text={LONG} />);
      const drawn = segmentCount(container);
      unmount();
      return drawn;
    };
    // A segment of LONG is estimated taller than a 600-pixel window.
    expect(drawnAtOnce(600)).toBeLessThanOrEqual(3);
    expect(drawnAtOnce(6000)).toBeGreaterThan(drawnAtOnce(600));
  });

  it('never puts a placeholder in place of a segment it streamed', () => {
    fakeObserver();
    const { container, rerender } = render(<Markdown text="" />);
    for (let end = 8001; end < LONG.length + 8001; end += 8001) rerender(<Markdown text={LONG.slice(0, end)} />);
    expect(container.querySelectorAll('.md-placeholder')).toHaveLength(0);
  });
});

describe('Markdown of a long code block', () => {
  // Lines of 40 characters: fifty and their line feeds are about a piece.
  const write = (i: number) => `WRITE ${i}.`.padEnd(40, '-');
  const lines = (count: number, line: (i: number) => string = write) =>
    Array.from({ length: count }, (_, i) => line(i)).join('\n');
  const fenced = (code: string) => `\`\`\`abap\n${code}\n\`\`\``;
  const piecesOf = (container: Element) =>
    [...container.querySelectorAll('.md-code pre .md-code-piece')].map((piece) => piece.textContent ?? '');

  // The block's text as one block holds it; a browser reads a line break between two pieces.
  const blockText = (source: string) => {
    const [block] = parseMarkdown(source);
    return block.kind === 'code' ? block.text : '';
  };

  it.each([
    ['a few lines', 'DATA a.\nWRITE a.', 1],
    ['one piece of lines exactly', lines(50), 1],
    ['one line more', lines(51), 2],
    ['empty lines where cuts would fall', lines(175, (i) => (i % 50 < 3 || i % 7 === 0 ? '' : write(i))), 3],
    ['empty lines only', lines(150, () => ''), 1],
    ['lines of spaces and returns', lines(125, (i) => (i % 2 ? '  \r' : `${write(i)}\r`)), 2],
    ['empty lines at its end', `${lines(75)}\n\n\n`, 2],
    ['a line feed at its start', `\n${lines(75)}`, 2],
    ['pieces in more than one group', lines(1000), 20],
  ])('%s: the pieces hold its lines in order, and copying copies the whole text', async (_name, source, count) => {
    const code = blockText(fenced(source));
    const writeText = vi.fn().mockResolvedValue(undefined);
    Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true });
    try {
      const { container, getByRole } = render(<Markdown text={fenced(source)} />);
      const pieces = piecesOf(container);
      expect(pieces).toHaveLength(count);
      expect(pieces.join('\n')).toBe(code);
      expect(pieces.flatMap((piece) => piece.split('\n'))).toEqual(code.split('\n'));
      // The line feed before an empty last line of a block starts no line on screen.
      expect(pieces.slice(0, -1).filter((piece) => piece.endsWith('\n'))).toEqual([]);
      await act(async () => getByRole('button', { name: 'copy code' }).click());
      expect(writeText).toHaveBeenCalledWith(code);
    } finally {
      Reflect.deleteProperty(navigator, 'clipboard');
    }
  });

  it('streamed, draws only the last piece again and ends as drawn at once', () => {
    const code = lines(1000);
    const { container, rerender } = render(<Markdown text="```abap\n" />);
    let finished: Element[] = [];
    for (let end = 24; end < code.length + 24; end += 24) {
      rerender(<Markdown text={`\`\`\`abap\n${code.slice(0, end)}`} />);
      const drawn = [...container.querySelectorAll('.md-code-piece')];
      // Every piece finished before this chunk is the same element with the same text.
      expect(drawn.slice(0, finished.length)).toEqual(finished);
      finished = drawn.slice(0, -1);
    }
    expect(finished.length).toBeGreaterThan(5);
    expect(piecesOf(container)).toEqual(piecesOf(render(<Markdown text={`\`\`\`abap\n${code}`} />).container));
  });
});
