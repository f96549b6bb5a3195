import type { ReactNode } from 'react';
import { CatalogIcon, drawnRowsProps, drawnSlice, useDrawnRows } from '../ui';
import type { CatalogLayout } from './model/catalogLayout';

/** About how high a card is, in pixels. */
const CARD_SIZE = 180;
/** Cards side by side in a wide window: a screenful holds this many times the rows. */
const CARDS_ABREAST = 3;

export interface CatalogBodyProps<T extends { id: string }> {
  layout: CatalogLayout<T>;
  /** The no-hit line for the search or the filter. */
  noHits: (by: 'search' | 'filter') => string;
  onClear: (by: 'search' | 'filter') => void;
  card: (item: T) => ReactNode;
}

/** The no-hit line, the flat search grid or the facet groups. */
export function CatalogBody<T extends { id: string }>({ layout, noHits, onClear, card }: CatalogBodyProps<T>) {
  const groups = layout.kind === 'groups' ? layout.groups : [];
  const items = layout.kind === 'flat' ? layout.items : groups.flatMap((group) => group.items);
  const drawn = useDrawnRows(layout.kind, items.length, CARD_SIZE / CARDS_ABREAST);
  const grid = drawnRowsProps(CARD_SIZE, 'catalog-grid');
  if (layout.kind === 'no-hits') {
    return (
      <div className="catalog-empty">
        <p>{noHits(layout.by)}</p>
        <button type="button" className="btn btn-secondary" onClick={() => onClear(layout.by)}>
          Clear
        </button>
      </div>
    );
  }
  if (layout.kind === 'flat') return <div {...grid}>{drawnSlice(layout.items, drawn).map(card)}</div>;
  let start = 0;
  return (
    <>
      {groups.map((group) => {
        const from = start;
        start += group.items.length;
        return (
          <section key={group.facet} className="catalog-group" aria-label={group.facet}>
            <h2>{group.facet}</h2>
            <div {...grid}>{drawnSlice(group.items, drawn, from).map(card)}</div>
          </section>
        );
      })}
    </>
  );
}

export function CatalogSkeleton({ label }: { label: string }) {
  return (
    <div className="catalog-grid" role="status" aria-label={label}>
      {Array.from({ length: 6 }, (_, index) => (
        <div key={index} className="catalog-card is-skeleton" aria-hidden="true" />
      ))}
    </div>
  );
}

export interface CatalogCardProps {
  title: string;
  /** The engine's emoji, drawn as its icon. */
  emoji: string;
  active: boolean;
  onOpen: () => void;
  children: ReactNode;
}

/** One button per item; an attached one carries a check mark and a word, not only a colour. */
export function CatalogCard({ title, emoji, active, onOpen, children }: CatalogCardProps) {
  return (
    <button
      type="button"
      className={active ? 'catalog-card is-active' : 'catalog-card'}
      aria-label={`${title} — view details`}
      onClick={onOpen}
    >
      <span className="catalog-card-head">
        <CatalogIcon emoji={emoji} size={18} />
        <strong>{title}</strong>
        {active && <span className="catalog-attached">✓ attached</span>}
      </span>
      {children}
    </button>
  );
}

export function Starters({ starters }: { starters: readonly string[] }) {
  if (starters.length === 0) return null;
  return (
    <span className="catalog-starters">
      {starters.slice(0, 2).map((starter) => (
        <span key={starter}>“{starter}”</span>
      ))}
    </span>
  );
}
