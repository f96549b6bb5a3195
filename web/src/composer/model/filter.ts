/** The add menu's filter: empty matches everything, else a case-insensitive substring of a field. */
export function matchesFilter(filter: string, fields: ReadonlyArray<string | undefined>): boolean {
  const q = filter.trim().toLowerCase();
  if (!q) return true;
  return fields.some((f) => f !== undefined && f.toLowerCase().includes(q));
}
