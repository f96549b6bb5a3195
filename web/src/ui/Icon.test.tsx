import { render, screen, waitFor } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { CatalogIcon, catalogIcon } from './CatalogIcon';
import { ICON_NAMES, Icon, type IconName } from './Icon';
import { LATER_ICON_NAMES } from './iconNames';

describe('Icon', () => {
  // First, while this file's module has not yet asked for the later glyphs.
  it('holds the place of a later glyph at its size, with its label, until its code has come', async () => {
    vi.resetModules();
    const fresh = await import('./Icon');
    let arrive = () => {};
    const held = new Promise<void>((resolve) => (arrive = resolve));
    vi.spyOn(fresh.laterGlyphs, 'load').mockImplementation(async () => {
      await held;
      vi.mocked(fresh.laterGlyphs.load).mockRestore();
      return fresh.laterGlyphs.load();
    });
    const { container } = render(<fresh.Icon name="send" size={16} title="Send" className="x" />);
    const place = container.querySelector('svg')!;
    expect(place).not.toHaveClass('lucide');
    expect(place).toHaveAttribute('width', '16');
    expect(place).toHaveClass('x');
    expect(screen.getByRole('img', { name: 'Send' })).toBe(place);
    arrive();
    await waitFor(() => expect(container.querySelector('svg.lucide-arrow-up')).not.toBeNull());
    expect(screen.getByRole('img', { name: 'Send' })).toHaveAttribute('width', '16');
  });

  it('has the 60 names of the vocabulary, 29 of them drawn from the later glyphs', () => {
    expect(ICON_NAMES).toHaveLength(60);
    expect(new Set(ICON_NAMES).size).toBe(60);
    expect(LATER_ICON_NAMES).toHaveLength(29);
  });

  it.each(ICON_NAMES)('%s draws a glyph', async (name) => {
    const { container } = render(<Icon name={name} />);
    await waitFor(() => expect(container.querySelector('svg.lucide')).not.toBeNull());
  });

  it.each<[IconName, IconName]>([
    ['impact', 'flow'],
    ['tool', 'tools'],
    ['developer', 'terminal'],
  ])('%s and %s share one glyph', async (a, b) => {
    const { container } = render(
      <>
        <Icon name={a} />
        <Icon name={b} />
      </>,
    );
    await waitFor(() => expect(container.querySelectorAll('svg.lucide')).toHaveLength(2));
    const [first, second] = container.querySelectorAll('svg');
    expect(first.innerHTML).toBe(second.innerHTML);
  });

  it('draws at the given size with a thin current-colour stroke, decoration unless titled', () => {
    const { container } = render(<Icon name="send" size={16} className="x" />);
    const svg = container.querySelector('svg')!;
    expect(svg).toHaveAttribute('width', '16');
    expect(svg).toHaveAttribute('height', '16');
    expect(svg).toHaveAttribute('stroke-width', '1.5');
    expect(svg).toHaveAttribute('stroke', 'currentColor');
    expect(svg).toHaveAttribute('fill', 'none');
    expect(svg).toHaveAttribute('aria-hidden', 'true');
    expect(svg).toHaveClass('x');
    render(<Icon name="ready" title="Engine ready" />);
    expect(screen.getByRole('img', { name: 'Engine ready' })).toBeInTheDocument();
  });

  it('draws nothing for a name outside the vocabulary', () => {
    const { container } = render(<Icon name={'crimson' as IconName} />);
    expect(container).toBeEmptyDOMElement();
  });
});

describe('CatalogIcon', () => {
  it.each([
    ['\u2601\uFE0F', 'cloud'],
    ['\u{1F50D}', 'search'],
    ['\u{1F525}', 'fire'],
    ['\u{1F3D7}\uFE0F', 'building'],
    ['\u{1F6E0}\uFE0F', 'tools'],
    ['\u{1F6A8}', 'siren'],
    ['\u{1F984}', undefined],
  ])('maps %s to %s', (emoji, name) => {
    expect(catalogIcon(emoji)).toBe(name);
  });

  it('draws an unknown emoji as hidden text', () => {
    const { container } = render(<CatalogIcon emoji={'\u{1F984}'} className="c" />);
    const span = container.querySelector('span.c')!;
    expect(span).toHaveTextContent('\u{1F984}');
    expect(span).toHaveAttribute('aria-hidden', 'true');
    render(<CatalogIcon emoji={'\u{1F525}'} />);
    expect(document.querySelector('svg')).toHaveAttribute('width', '16');
  });
});
