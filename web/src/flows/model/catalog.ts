// What the node-details drawer can pick from, and the paging of its multi-select lists.

export interface CatalogOption {
  id: string;
  label: string;
}

export interface FlowNodeCatalog {
  models?: CatalogOption[];
  skills?: CatalogOption[];
  agents?: CatalogOption[];
  dashboards?: CatalogOption[];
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
