// What the systems table shows: the filters, the page and each row's texts.
import type { SAPSystem } from '../../api';
import { SAP_PAGE_SIZE } from './systems';

export function visibleSystems(rows: readonly SAPSystem[], onlyActive: boolean, search: string): SAPSystem[] {
  const needle = search.trim().toLowerCase();
  return rows.filter((row) => {
    if (onlyActive && row.active === false) return false;
    if (needle === '') return true;
    const hay = [row.name, row.id, row.url, row.endpoint, row.user, row.client, row.language]
      .map((part) => part ?? '')
      .join(' ')
      .toLowerCase();
    return hay.includes(needle);
  });
}

export interface TablePage {
  rows: SAPSystem[];
  page: number;
  pageCount: number;
  /** "Showing 1–10 of 25 systems"; empty on a single page. */
  summary: string;
}

export function tablePage(visible: readonly SAPSystem[], requested: number): TablePage {
  const pageCount = Math.max(1, Math.ceil(visible.length / SAP_PAGE_SIZE));
  const page = Math.min(Math.max(1, requested), pageCount);
  const start = (page - 1) * SAP_PAGE_SIZE;
  const rows = visible.slice(start, start + SAP_PAGE_SIZE);
  const noun = visible.length === 1 ? 'system' : 'systems';
  const summary = pageCount > 1 ? `Showing ${start + 1}–${start + rows.length} of ${visible.length} ${noun}` : '';
  return { rows, page, pageCount, summary };
}

export function rowName(row: SAPSystem, activeId: string): string {
  if (row.name) return row.name;
  return row.id === activeId ? 'Active system' : '—';
}

export function rowAddress(row: SAPSystem): string {
  return row.url || row.endpoint || '—';
}

/** The mark after the URL and its tooltip. */
export function urlProvenance(row: SAPSystem): { mark: string; tooltip: string } | null {
  if (!row.url || !row.urlResolution) return null;
  const resolution = row.urlResolution;
  if (resolution === 'well-known' || resolution === 'icf') {
    const backend = row.urlVersion ? ` (backend ${row.urlVersion})` : '';
    return {
      mark: resolution === 'icf' ? ' ✔ (icf)' : ' ✔',
      tooltip: `Validated via the ADT ${resolution} endpoint${backend}`,
    };
  }
  if (resolution === 'convention')
    return {
      mark: ' ⚠ guess',
      tooltip: 'Unvalidated 443NN convention derivation — if connect fails, paste the explicit Web Dispatcher URL',
    };
  return { mark: '', tooltip: 'Operator-typed URL (not validated)' };
}
