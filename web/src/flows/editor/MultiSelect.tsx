import { useState } from 'react';
import { filterOptions, MULTI_PAGE_SIZE, pageCount, pageRangeText, type CatalogOption } from '../model/catalog';

export interface MultiSelectProps {
  label: string;
  options: readonly CatalogOption[];
  selected: readonly string[];
  onChange: (ids: string[]) => void;
}

/** A searchable, paged list of check boxes with a summary of what is chosen. */
export function MultiSelect({ label, options, selected, onChange }: MultiSelectProps) {
  const [query, setQuery] = useState('');
  const [page, setPage] = useState(0);
  const matches = filterOptions(options, query);
  const pages = pageCount(matches.length);
  const current = Math.min(page, pages - 1);
  const shown = matches.slice(current * MULTI_PAGE_SIZE, (current + 1) * MULTI_PAGE_SIZE);
  const chosen = new Set(selected);
  const toggle = (id: string, on: boolean) =>
    onChange(on ? [...selected, id] : selected.filter((other) => other !== id));

  return (
    <fieldset className="flow-multi">
      <legend>{label}</legend>
      <input
        type="search"
        className="flow-input"
        aria-label={`Search ${label}`}
        placeholder={`Search ${label.toLowerCase()}…`}
        value={query}
        onChange={(event) => {
          setQuery(event.target.value);
          setPage(0);
        }}
      />
      {shown.length === 0 ? (
        <p className="flow-muted">No matches</p>
      ) : (
        <ul className="flow-multi-options">
          {shown.map((option) => (
            <li key={option.id}>
              <label>
                <input
                  type="checkbox"
                  checked={chosen.has(option.id)}
                  onChange={(event) => toggle(option.id, event.target.checked)}
                />
                <span>{option.label}</span>
              </label>
            </li>
          ))}
        </ul>
      )}
      <div className="flow-multi-pager">
        <button
          type="button"
          className="btn btn-ghost"
          aria-label={`Previous ${label} page`}
          disabled={current === 0}
          onClick={() => setPage(current - 1)}
        >
          ‹ Prev
        </button>
        <span className="flow-multi-range">{pageRangeText(matches.length, current)}</span>
        <button
          type="button"
          className="btn btn-ghost"
          aria-label={`Next ${label} page`}
          disabled={current >= pages - 1}
          onClick={() => setPage(current + 1)}
        >
          Next ›
        </button>
      </div>
      {selected.length > 0 ? (
        <details className="flow-multi-summary">
          {/* Counts every chosen id, also one the catalog no longer has. */}
          <summary>{selected.length} selected</summary>
          <ul>
            {options
              .filter((option) => chosen.has(option.id))
              .map((option) => (
                <li key={option.id}>
                  <span>{option.label}</span>
                  <button
                    type="button"
                    className="icon-button"
                    aria-label={`Remove ${option.label}`}
                    onClick={() => toggle(option.id, false)}
                  >
                    ×
                  </button>
                </li>
              ))}
          </ul>
        </details>
      ) : null}
    </fieldset>
  );
}
