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

/** An active trap; the newest one holds the focus and takes Escape wherever the focus is. */
interface ActiveTrap {
  /** Takes the focus back into the panel after it was lost. */
  regain(): void;
}

const activeTraps: ActiveTrap[] = [];

const isTopmost = (trap: ActiveTrap) => activeTraps[activeTraps.length - 1] === trap;

/** The focus went nowhere: its element left the page (a step replaced it) or was disabled. */
function focusIsLost(): boolean {
  const focused = document.activeElement;
  return focused === null || focused === document.body || focused.matches(':disabled');
}

/**
 * While active: moves the focus into the panel, keeps Tab and Shift+Tab inside it, puts the focus
 * back when its element leaves the panel (on the new content's first focusable element, else on
 * the panel), hands Escape to `onEscape` (when given) wherever the focus is while this is the
 * newest active trap, and gives the focus back to where it was on deactivation.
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
    // True while the panel itself holds the focus only until content with a focusable element
    // comes (a step still loading, its fields still disabled).
    let holding = false;
    /** Focuses the first focusable element of the changed content, else (unless `onlyThere`) the panel. */
    const focusChanged = (changed: readonly Node[], onlyThere: boolean) => {
      const first = focusableElements(panel).find((element) => changed.some((node) => node.contains(element)));
      if (first) first.focus();
      else if (!onlyThere) panel.focus();
      holding = document.activeElement === panel;
    };
    const trap: ActiveTrap = { regain: () => focusChanged([panel], false) };
    activeTraps.push(trap);
    focusChanged([panel], false);

    // Settled after the task that changed the content, so the rest of the key press that changed
    // it (an Enter's implicit submit) does not act on the element that takes the focus.
    let changed: Node[] = [];
    let pending: number | undefined;
    const settle = () => {
      pending = undefined;
      const content = changed;
      changed = [];
      if (!isTopmost(trap)) return;
      if (focusIsLost()) focusChanged(content, false);
      else if (holding && document.activeElement === panel) focusChanged(content, true);
    };
    const settleSoon = () => {
      pending ??= window.setTimeout(settle);
    };
    const observer = new MutationObserver((records) => {
      for (const record of records) {
        if (record.type === 'attributes') changed.push(record.target);
        else changed.push(...record.addedNodes);
      }
      settleSoon();
    });
    observer.observe(panel, {
      childList: true,
      subtree: true,
      attributes: true,
      attributeFilter: ['disabled', 'hidden'],
    });
    // A focused element that stops taking the focus (disabled, hidden) may lose it only later.
    const onFocusOut = settleSoon;
    const onFocusIn = (event: FocusEvent) => {
      if (event.target !== panel) holding = false;
    };

    const escape = (event: KeyboardEvent) => {
      const handler = escapeRef.current;
      if (!handler) return;
      event.preventDefault();
      event.stopPropagation();
      handler();
    };
    // Inside the panel: Escape (only for the topmost panel; a lower one leaves it to that one) and Tab.
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key === 'Escape') {
        if (isTopmost(trap)) escape(event);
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
    // Anywhere else (the focus on <body>, or in a lower panel): Escape still reaches the topmost one.
    const onDocumentKeyDown = (event: KeyboardEvent) => {
      if (event.key === 'Escape' && !event.defaultPrevented && isTopmost(trap)) escape(event);
    };
    panel.addEventListener('focusout', onFocusOut);
    panel.addEventListener('focusin', onFocusIn);
    panel.addEventListener('keydown', onKeyDown);
    document.addEventListener('keydown', onDocumentKeyDown);

    return () => {
      observer.disconnect();
      window.clearTimeout(pending);
      panel.removeEventListener('focusout', onFocusOut);
      panel.removeEventListener('focusin', onFocusIn);
      panel.removeEventListener('keydown', onKeyDown);
      document.removeEventListener('keydown', onDocumentKeyDown);
      activeTraps.splice(activeTraps.indexOf(trap), 1);
      previouslyFocused?.focus();
      // The opener went, or no longer takes the focus: the focus goes back into the panel below, if any.
      if (focusIsLost()) activeTraps.at(-1)?.regain();
    };
  }, [active, panelRef]);
}
