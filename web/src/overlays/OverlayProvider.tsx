import { useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import {
  FOCUS_CONTEXT_KINDS,
  OverlayStackContext,
  applicationRoot,
  type OverlayKind,
  type OverlayStack,
} from './overlayStack';

interface Entry {
  id: number;
  kind: OverlayKind;
}

/**
 * Keeps the open overlays in opening order so each knows whether it is on top, and hides the
 * application root from assistive technology while a modal, drawer or command palette is open.
 * Escape is left to the focus trap of the topmost panel.
 */
export function OverlayProvider({ children }: { children: ReactNode }) {
  const [entries, setEntries] = useState<readonly Entry[]>([]);
  const nextId = useRef(1);

  const register = useCallback((kind: OverlayKind) => {
    const id = nextId.current++;
    setEntries((prev) => [...prev, { id, kind }]);
    return id;
  }, []);

  const unregister = useCallback((id: number) => {
    setEntries((prev) => prev.filter((entry) => entry.id !== id));
  }, []);

  const stack = useMemo<OverlayStack>(
    () => ({
      register,
      unregister,
      isTopmost: (id) => entries.length > 0 && entries[entries.length - 1].id === id,
      isOpen: (kind) => entries.some((entry) => entry.kind === kind),
      managed: true,
    }),
    [entries, register, unregister],
  );

  const hideRoot = entries.some((entry) => FOCUS_CONTEXT_KINDS.has(entry.kind));
  useEffect(() => {
    if (!hideRoot) return;
    return hideFromAssistiveTech(applicationRoot());
  }, [hideRoot]);

  return <OverlayStackContext.Provider value={stack}>{children}</OverlayStackContext.Provider>;
}

/** Sets aria-hidden on the element and returns the undo, which restores what was there. */
export function hideFromAssistiveTech(element: HTMLElement | null): () => void {
  if (!element) return () => {};
  const previous = element.getAttribute('aria-hidden');
  element.setAttribute('aria-hidden', 'true');
  return () => {
    if (previous === null) element.removeAttribute('aria-hidden');
    else element.setAttribute('aria-hidden', previous);
  };
}
