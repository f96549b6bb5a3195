// The free-text match of the catalog views: a case-free substring of any field.

/** True when the trimmed query is empty or contained in one of the fields, ignoring case. */
export function catalogMatch(query: string, fields: readonly (string | undefined)[]): boolean {
  const q = query.trim().toLowerCase();
  if (q === '') return true;
  return fields.some((field) => field !== undefined && field.toLowerCase().includes(q));
}
