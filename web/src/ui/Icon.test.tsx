import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { CatalogIcon, ICON_NAMES, Icon, catalogIcon, type IconName } from './Icon';

describe('Icon', () => {
  it('has the 60 names of the vocabulary, every one drawing a glyph', () => {
    expect(ICON_NAMES).toHaveLength(60);
    for (const name of ICON_NAMES) {
      const { container, unmount } = render(<Icon name={name} />);
      expect(container.querySelector('svg'), name).not.toBeNull();
      unmount();
    }
  });

  it.each<[IconName, IconName]>([
    ['impact', 'flow'],
    ['tool', 'tools'],
    ['developer', 'terminal'],
  ])('%s and %s share one glyph', (a, b) => {
    const { container } = render(
      <>
        <Icon name={a} />
        <Icon name={b} />
      </>,
    );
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
