// What a number field stores for the text typed into it.

/** A whole number from `min`; an empty or unreadable entry stores `fallback`. */
export function wholeNumberOrDefault(text: string, min: number, fallback: number): number {
  if (text.trim() === '') return fallback;
  const value = Math.floor(Number(text));
  if (!Number.isFinite(value)) return fallback;
  return Math.max(min, value);
}

/** A finite entry, or undefined so the field is removed and the default applies. */
export function finiteOrNone(text: string): number | undefined {
  if (text.trim() === '') return undefined;
  const value = Number(text);
  return Number.isFinite(value) ? value : undefined;
}
