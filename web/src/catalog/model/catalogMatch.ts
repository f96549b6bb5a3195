/** True when the trimmed query is empty or is contained in one of the fields, ignoring case. */
export function catalogMatch(query: string, fields: readonly string[]): boolean {
  const needle = query.trim().toLowerCase();
  if (!needle) return true;
  return fields.some((field) => field.toLowerCase().includes(needle));
}
