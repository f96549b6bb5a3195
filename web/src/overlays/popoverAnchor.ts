// Where an anchored panel opens: its preferred side and alignment when it fits, the other one
// when only that fits, otherwise the roomier one, with a width cap when even that is too narrow.

export type PopoverPlacement = 'up' | 'down';
export type PopoverAlign = 'start' | 'end';

interface Size {
  width: number;
  height: number;
}

/** Viewport pixels. */
export interface PopoverRect {
  trigger: Size & { top: number; bottom: number; left: number; right: number };
  panel: Size;
  viewport: Size;
  gap?: number;
  margin?: number;
}

export interface PopoverAnchor {
  placement: PopoverPlacement;
  align: PopoverAlign;
  /** Pixels; absent when the panel fits its alignment. */
  maxWidth?: number;
}

export const DEFAULT_GAP = 6;
export const DEFAULT_MARGIN = 8;
export const MIN_USABLE = 120;

/** The preferred option when it fits, else the other when that fits, else the roomier (ties: preferred). */
function choose<T>(preferred: T, other: T, roomOf: (option: T) => number, need: number): T {
  const preferredRoom = roomOf(preferred);
  const otherRoom = roomOf(other);
  if (preferredRoom >= need) return preferred;
  if (otherRoom >= need) return other;
  return otherRoom > preferredRoom ? other : preferred;
}

export function resolvePopoverAnchor(
  rect: PopoverRect,
  preferPlacement: PopoverPlacement = 'down',
  preferAlign: PopoverAlign = 'start',
): PopoverAnchor {
  const gap = rect.gap ?? DEFAULT_GAP;
  const margin = rect.margin ?? DEFAULT_MARGIN;

  const { trigger, panel, viewport } = rect;

  const spaceOf = (side: PopoverPlacement) => (side === 'up' ? trigger.top : viewport.height - trigger.bottom);
  const placement = choose<PopoverPlacement>(
    preferPlacement,
    preferPlacement === 'up' ? 'down' : 'up',
    spaceOf,
    panel.height + gap,
  );

  const roomOf = (align: PopoverAlign) =>
    align === 'start' ? viewport.width - margin - trigger.left : trigger.right - margin;
  const align = choose<PopoverAlign>(preferAlign, preferAlign === 'start' ? 'end' : 'start', roomOf, panel.width);

  const room = roomOf(align);
  return room < panel.width ? { placement, align, maxWidth: Math.max(room, MIN_USABLE) } : { placement, align };
}
