export const COMPOSER_MAX_HEIGHT = 160;

/** Fits the field's height to its content up to `max` pixels; beyond that the field scrolls. */
export function autoGrow(element: HTMLElement | null, max = COMPOSER_MAX_HEIGHT): void {
  if (!element) return;
  element.style.height = 'auto';
  element.style.height = `${Math.min(element.scrollHeight, max)}px`;
}
