import type { CaretCoords } from './caret';

export const POPOVER_GAP = 10;
export const VIEWPORT_MARGIN = 8;

/** Where a list goes when there is no caret to sit at: present, but out of sight. */
export const OFF_SCREEN = { top: -10000, left: -10000 } as const;

export interface MentionPlacementInput {
  caret: CaretCoords | null;
  lineHeight: number;
  /** The list's measured size; none before the first measurement. */
  list: { width: number; height: number } | null;
  viewport: { width: number; height: number };
}

/** Below the caret's line, or above it when it does not fit below and there is more room above. */
export function placeMentionList({ caret, lineHeight, list, viewport }: MentionPlacementInput): {
  top: number;
  left: number;
} {
  if (!caret) return OFF_SCREEN;
  const below = caret.top + lineHeight + POPOVER_GAP;
  const spaceBelow = viewport.height - below;
  const upward = list !== null && list.height > 0 && spaceBelow < list.height + POPOVER_GAP && caret.top > spaceBelow;
  const top = upward ? Math.max(VIEWPORT_MARGIN, caret.top - list.height - POPOVER_GAP) : below;
  const width = list?.width ?? 0;
  const left = Math.max(VIEWPORT_MARGIN, Math.min(caret.left, viewport.width - width - VIEWPORT_MARGIN));
  return { top, left };
}
