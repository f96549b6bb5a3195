import { describe, expect, it } from 'vitest';
import { drawInline } from './drawInline';
import { parseInline, type InlineNode } from './model/inline';

const drawnAlone = (nodes: InlineNode[]) => {
  const element = document.createElement('p');
  drawInline(element, null, nodes);
  return element.innerHTML;
};

describe('drawInline', () => {
  it.each([
    ['plain words', 'words', 'words'],
    ['strong over a line feed', '**a\n**a', '<strong>a\n</strong>a'],
    [
      'code, emphasis and strong',
      'a `x<y>` *b* **c _d_**',
      'a <code>x&lt;y&gt;</code> <em>b</em> <strong>c <em>d</em></strong>',
    ],
    [
      'a link with a marked label',
      '[the **note**](https://example.com/n)',
      '<a href="https://example.com/n" target="_blank" rel="noopener noreferrer" referrerpolicy="no-referrer">the <strong>note</strong></a>',
    ],
    ['markup of the source as text', '<img src=x onerror=alert(1)>', '&lt;img src=x onerror=alert(1)&gt;'],
    ['an unsafe link as its text', '[x](javascript:alert(1))', '[x](javascript:alert(1))'],
  ])('draws %s', (_name, source, html) => {
    expect(drawnAlone(parseInline(source))).toBe(html);
  });

  // Each text is drawn, then the next drawn over it: the nodes before the first change stay.
  it.each([
    ['a text that grows', ['**a** b', '**a** bc', '**a** bc *d*'], 1],
    ['a strong text that closes', ['a **b', 'a **b**'], 0],
    ['a link whose target arrives', ['**x** [a](https://e.com/', '**x** [a](https://e.com/x) y'], 1],
    ['a text cut short', ['`a` b *c*', '`a` b'], 1],
    ['a text changed at its start', ['a **b**', 'c **b**'], 0],
    ['the same text again', ['a *b* c', 'a *b* c'], 3],
  ])('%s: drawn over, shows what a draw of the last alone shows', (_name, sources, kept) => {
    const element = document.createElement('p');
    let shown = drawInline(element, null, parseInline(sources[0]));
    const before = [...element.childNodes];
    for (const source of sources.slice(1)) shown = drawInline(element, shown, parseInline(source));
    expect(element.innerHTML).toBe(drawnAlone(parseInline(sources[sources.length - 1])));
    const stayed = [...element.childNodes].filter((node, index) => node === before[index]);
    expect(stayed.length).toBe(kept);
  });

  it('draws anew into an element that took the place of the one drawn into', () => {
    const element = document.createElement('h1');
    const shown = drawInline(element, null, parseInline('a **b**'));
    const other = document.createElement('h2');
    drawInline(other, shown, parseInline('a **b**'));
    expect(other.innerHTML).toBe('a <strong>b</strong>');
  });
});
