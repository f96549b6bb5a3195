export const PREVIEW_MIN_WIDTH = 360;
export const PREVIEW_MAX_WIDTH = 1200;
export const PREVIEW_INITIAL_WIDTH = 560;
export const COLUMN_STEP = 16;
export const COLUMN_SHIFT_STEP = 64;

// A side column leaves the chat column at least 360 pixels plus the 16-pixel gap.
const CHAT_COLUMN_RESERVE = 376;
const SIDE_COLUMN_FLOOR = 440;

export function clampWidth(width: unknown, min = PREVIEW_MIN_WIDTH, max = PREVIEW_MAX_WIDTH): number {
  if (typeof width !== 'number' || Number.isNaN(width)) return min;
  return Math.min(max, Math.max(min, width));
}

/** The starting width from a stored text: missing, empty or unreadable gives the initial width. */
export function widthFromStored(stored: string | null | undefined, initial: number, min: number, max: number): number {
  if (stored === null || stored === undefined || stored.trim() === '') return initial;
  const value = Number(stored);
  return Number.isFinite(value) ? clampWidth(value, min, max) : initial;
}

/** The widest a side column beside the chat may grow in a split area of this width. */
export function sideColumnMax(splitWidth: number): number {
  return Math.max(SIDE_COLUMN_FLOOR, Math.min(PREVIEW_MAX_WIDTH, splitWidth - CHAT_COLUMN_RESERVE));
}
