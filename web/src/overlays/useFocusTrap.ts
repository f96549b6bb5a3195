import { useEffect, useLayoutEffect, useRef, type RefObject } from 'react';

const FOCUSABLE = [
  'a[href]',
  'button:not([disabled])',
  'input:not([disabled])',
  'select:not([disabled])',
  'textarea:not([disabled])',
  '[tabindex]',
].join(',');

function isHidden(element: HTMLElement, panel: HTMLElement): boolean {
  if (getComputedStyle(element).visibility === 'hidden') return true;
  for (let node: HTMLElement | null = element; node && node !== panel; node = node.parentElement) {
    if (node.hidden || node.getAttribute('aria-hidden') === 'true') return true;
    if (getComputedStyle(node).display === 'none') return true;
  }
  return false;
}

/** The panel's focusable elements in document order, skipping hidden ones. */
export function focusableElements(panel: HTMLElement): HTMLElement[] {
  return Array.from(panel.querySelectorAll<HTMLElement>(FOCUSABLE)).filter(
    (element) => element.tabIndex !== -1 && !isHidden(element, panel),
  );
}

/**
 * While active: moves the focus into the panel, keeps Tab and Shift+Tab inside it, hands Escape
 * to `onEscape` (when given), and gives the focus back to where it was on deactivation.
 */
export function useFocusTrap(panelRef: RefObject<HTMLElement | null>, active: boolean, onEscape?: () => void): void {
  // The latest handler, so a new closure from the caller does not re-arm the trap.
  const escapeRef = useRef(onEscape);
  useLayoutEffect(() => {
    escapeRef.current = onEscape;
  });

  useEffect(() => {
    const panel = panelRef.current;
    if (!active || !panel) return;
    const previouslyFocused = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    (focusableElements(panel)[0] ?? panel).focus();
    return () => {
      if (previouslyFocused?.isConnected) previouslyFocused.focus();
    };
  }, [active, panelRef]);

  useEffect(() => {
    const panel = panelRef.current;
    if (!active || !panel) return;
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key === 'Escape') {
        const handler = escapeRef.current;
        if (!handler) return;
        event.preventDefault();
        event.stopPropagation();
        handler();
        return;
      }
      if (event.key !== 'Tab') return;
      const focusables = focusableElements(panel);
      if (focusables.length === 0) {
        event.preventDefault();
        return;
      }
      const first = focusables[0];
      const last = focusables[focusables.length - 1];
      const current = document.activeElement;
      if (event.shiftKey && (current === first || current === panel)) {
        event.preventDefault();
        last.focus();
      } else if (!event.shiftKey && current === last) {
        event.preventDefault();
        first.focus();
      }
    };
    panel.addEventListener('keydown', onKeyDown);
    return () => panel.removeEventListener('keydown', onKeyDown);
  }, [active, panelRef]);
}
