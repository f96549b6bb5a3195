// The Build pane stays for its slide-out after build mode goes off, at once with reduced motion.
import { useEffect, useState } from 'react';

export const BUILD_PANE_EXIT_MS = 180;

function prefersReducedMotion(): boolean {
  return window.matchMedia?.('(prefers-reduced-motion: reduce)').matches ?? false;
}

export function useBuildPanePresence(buildMode: boolean): { present: boolean; leaving: boolean } {
  const [present, setPresent] = useState(buildMode);
  useEffect(() => {
    if (buildMode) {
      setPresent(true);
      return;
    }
    if (prefersReducedMotion()) {
      setPresent(false);
      return;
    }
    const timer = window.setTimeout(() => setPresent(false), BUILD_PANE_EXIT_MS);
    return () => window.clearTimeout(timer);
  }, [buildMode]);
  const shown = present || buildMode;
  return { present: shown, leaving: shown && !buildMode };
}
