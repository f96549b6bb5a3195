/**
 * The surfaces the `empty` query parameter names, e.g. "skills, agents,,connectors":
 * split at commas, trimmed, empty pieces dropped, order kept.
 */
export function parseEmptySurfaces(raw: string | null | undefined): string[] {
  if (!raw) return [];
  return raw
    .split(',')
    .map((piece) => piece.trim())
    .filter((piece) => piece !== '');
}
