export const STICK_THRESHOLD = 80;

export type ScrollBox = Pick<HTMLElement, 'scrollHeight' | 'scrollTop' | 'clientHeight'>;

/** Whether the view is at most `threshold` pixels above its bottom; no box counts as near. */
export function isNearBottom(box: ScrollBox | null | undefined, threshold = STICK_THRESHOLD): boolean {
  if (!box) return true;
  return box.scrollHeight - box.scrollTop - box.clientHeight <= threshold;
}
