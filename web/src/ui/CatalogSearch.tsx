// The search box of the catalog views, with its clear button and the shown / total count.
import { Icon } from './Icon';

export interface CatalogSearchProps {
  value: string;
  onChange: (value: string) => void;
  total: number;
  shown: number;
  placeholder: string;
  label: string;
}

export function CatalogSearch({ value, onChange, total, shown, placeholder, label }: CatalogSearchProps) {
  return (
    <div className="catalog-search" role="search" aria-label={label}>
      <Icon name="search" size={14} className="catalog-search-icon" />
      <input
        type="search"
        className="field catalog-search-field"
        aria-label={label}
        placeholder={placeholder}
        value={value}
        autoComplete="off"
        spellCheck={false}
        onChange={(e) => onChange(e.target.value)}
      />
      {value.trim() !== '' ? (
        <button
          type="button"
          className="btn btn-ghost catalog-search-clear"
          aria-label="clear search"
          onClick={() => onChange('')}
        >
          <Icon name="close" size={12} />
        </button>
      ) : null}
      <span className="catalog-search-count" aria-live="polite">
        {shown} / {total}
      </span>
    </div>
  );
}
