export interface CatalogSearchProps {
  value: string;
  onChange: (value: string) => void;
  total: number;
  shown: number;
  placeholder: string;
  label: string;
}

/** The catalogs' search field with its clear button and a polite "shown / total" count. */
export function CatalogSearch({ value, onChange, total, shown, placeholder, label }: CatalogSearchProps) {
  return (
    <div role="search" aria-label={label} className="catalog-search">
      <input
        type="search"
        className="field"
        aria-label={label}
        placeholder={placeholder}
        value={value}
        autoComplete="off"
        spellCheck={false}
        onChange={(event) => onChange(event.target.value)}
      />
      {value.trim() !== '' && (
        <button type="button" className="btn btn-ghost" onClick={() => onChange('')}>
          clear search
        </button>
      )}
      <span className="catalog-count" aria-live="polite">
        {shown} / {total}
      </span>
    </div>
  );
}
