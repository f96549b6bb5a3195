import type { MentionScan } from './mentionScan';

/** The list shows while a mention is active and its "@" is not the one last dismissed. */
export function isMentionListOpen(scan: MentionScan, dismissedIndex: number | null): boolean {
  return scan.open && scan.startIndex !== dismissedIndex;
}

export function clampHighlight(index: number, count: number): number {
  if (count <= 0) return 0;
  return Math.min(Math.max(index, 0), count - 1);
}

export function wrapHighlight(index: number, step: 1 | -1, count: number): number {
  if (count <= 0) return 0;
  return (((index + step) % count) + count) % count;
}

/**
 * What a key does while the list is open: `consume` keys are handled here and stop; `through`
 * keys dismiss the list and keep their usual effect (Enter sends, Tab moves on).
 */
export type MentionKeyAction =
  { kind: 'move'; step: 1 | -1 } | { kind: 'select' } | { kind: 'dismiss'; consume: boolean } | { kind: 'none' };

export function mentionKeyAction(key: string, rowCount: number): MentionKeyAction {
  switch (key) {
    case 'ArrowDown':
      return { kind: 'move', step: 1 };
    case 'ArrowUp':
      return { kind: 'move', step: -1 };
    case 'Enter':
    case 'Tab':
      return rowCount > 0 ? { kind: 'select' } : { kind: 'dismiss', consume: false };
    case 'Escape':
      return { kind: 'dismiss', consume: true };
    default:
      return { kind: 'none' };
  }
}
