// What the node-details drawer can pick from, and the paging of its multi-select lists.
import type { EngineRead } from '../../ui/useEngineRead';

export interface CatalogOption {
  id: string;
  label: string;
}

/** Each list is its own read, so one that failed shows as that picker's failure. */
export interface FlowNodeCatalog {
  models?: EngineRead<CatalogOption[]>;
  skills?: EngineRead<CatalogOption[]>;
  agents?: EngineRead<CatalogOption[]>;
  dashboards?: EngineRead<CatalogOption[]>;
}

export const MULTI_PAGE_SIZE = 10;

/** Options whose label or id contains the trimmed text, ignoring case. */
export function filterOptions(options: readonly CatalogOption[], query: string): CatalogOption[] {
  const needle = query.trim().toLowerCase();
  return options.filter(
    (option) => option.label.toLowerCase().includes(needle) || option.id.toLowerCase().includes(needle),
  );
}

export function pageCount(matches: number): number {
  return Math.max(1, Math.ceil(matches / MULTI_PAGE_SIZE));
}

/** "1–10 of 25", or "0" when nothing matches. */
export function pageRangeText(matches: number, page: number): string {
  if (matches === 0) return '0';
  const first = page * MULTI_PAGE_SIZE + 1;
  const last = Math.min(matches, (page + 1) * MULTI_PAGE_SIZE);
  return `${first}–${last} of ${matches}`;
}
