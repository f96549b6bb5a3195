// An icon's svg, drawn straight from its glyph's shapes, so that an icon in a row of a long list
// costs the elements it makes and little more: no component of the icon set in between, no context
// read, no classes merged, and the glyph's elements made once for every icon that draws it.
import { createElement, type ReactElement, type ReactNode, type SVGProps } from 'react';
import type { LucideIconData } from 'lucide-react';

export type Glyph = LucideIconData;

export interface GlyphProps extends Omit<SVGProps<SVGSVGElement>, 'name' | 'ref'> {
  size: number;
  /** The svg's last child: its accessible name, when it has one. */
  label: ReactNode;
}

interface Drawn {
  className: string;
  shapes: ReactElement[];
}

const drawnGlyphs = new WeakMap<Glyph, Drawn>();

/** The class and the shapes of a glyph's svg. */
function drawnOf(glyph: Glyph): Drawn {
  let drawn = drawnGlyphs.get(glyph);
  if (drawn) return drawn;
  drawn = {
    className: ['lucide', ...[glyph.name, ...(glyph.aliases ?? [])].map((name) => `lucide-${name}`)].join(' '),
    shapes: glyph.node.map(([tag, attributes]) => createElement(tag, attributes)),
  };
  drawnGlyphs.set(glyph, drawn);
  return drawn;
}

/** The svg of `glyph` at `size` pixels in a thin current-colour stroke; without a glyph, its place. */
export function drawGlyph(glyph: Glyph | undefined, { size, label, className, ...svg }: GlyphProps): ReactElement {
  if (!glyph)
    return createElement(
      'svg',
      { ...svg, className, width: size, height: size, viewBox: '0 0 24 24', fill: 'none' },
      label,
    );
  const drawn = drawnOf(glyph);
  const box = glyph.size ?? 24;
  return createElement(
    'svg',
    {
      xmlns: 'http://www.w3.org/2000/svg',
      stroke: 'currentColor',
      strokeLinecap: 'round',
      strokeLinejoin: 'round',
      ...svg,
      width: size,
      height: size,
      viewBox: `0 0 ${box} ${box}`,
      fill: 'none',
      strokeWidth: 1.5,
      className: className ? `${drawn.className} ${className}` : drawn.className,
    },
    ...drawn.shapes,
    label,
  );
}
