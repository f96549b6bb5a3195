import { toggleFacet } from './model/catalogLayout';

export interface CatalogFilterProps {
  label: string;
  /** In display order. */
  facets: readonly string[];
  selected: readonly string[];
  onChange: (next: string[]) => void;
}

/** "All" plus one pressed-state chip per facet; an empty selection means all. */
export function CatalogFilter({ label, facets, selected, onChange }: CatalogFilterProps) {
  return (
    <div role="group" aria-label={label} className="catalog-filter">
      <button type="button" className="catalog-chip" aria-pressed={selected.length === 0} onClick={() => onChange([])}>
        All
      </button>
      {facets.map((facet) => (
        <button
          key={facet}
          type="button"
          className="catalog-chip"
          aria-pressed={selected.includes(facet)}
          onClick={() => onChange(toggleFacet(selected, facet))}
        >
          {facet}
        </button>
      ))}
    </div>
  );
}
