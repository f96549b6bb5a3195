import { render } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { drawGlyph, type Glyph } from './drawGlyph';

describe('drawGlyph', () => {
  const glyph: Glyph = {
    name: 'sample',
    aliases: ['sample-old'],
    size: 24,
    node: [
      ['path', { d: 'M10 11v6', key: 'a' }],
      ['circle', { cx: 12, cy: 12, r: 10, key: 'b' }],
      ['path', { d: 'm15 5 4 4', key: 'c' }],
      ['path', { d: 'M2 2h1', fill: 'currentColor', key: 'd' }],
    ],
  };

  it('draws every shape of the glyph, with the set’s class and the glyph’s names', () => {
    const { container } = render(drawGlyph(glyph, { size: 16, label: null, 'aria-hidden': true }));
    const svg = container.querySelector('svg')!;
    expect(svg).toHaveClass('lucide', 'lucide-sample', 'lucide-sample-old');
    expect([...svg.children].map((shape) => shape.tagName)).toEqual(['path', 'circle', 'path', 'path']);
  });

  it('puts its label last and the caller’s class after the glyph’s', () => {
    const { container } = render(
      drawGlyph(glyph, { size: 20, label: <title>Sample</title>, role: 'img', className: 'x' }),
    );
    const svg = container.querySelector('svg')!;
    expect(svg.getAttribute('class')).toBe('lucide lucide-sample lucide-sample-old x');
    expect(svg.lastElementChild?.tagName).toBe('title');
    expect(svg).toHaveAttribute('viewBox', '0 0 24 24');
    expect(svg).toHaveAttribute('stroke-linecap', 'round');
  });
});
