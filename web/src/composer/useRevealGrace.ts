import { useEffect, useMemo, useRef, useState } from 'react';

export const REVEAL_GRACE_MS = 5000;

export interface RevealGraceBind {
  onPointerEnter: () => void;
  onPointerLeave: () => void;
  onFocus: () => void;
  onBlur: () => void;
}

export interface UseRevealGraceResult {
  revealed: boolean;
  bind: RevealGraceBind;
}

const canNotHover = () => typeof window.matchMedia === 'function' && window.matchMedia('(hover: none)').matches;

/**
 * Shows an affordance while the pointer or focus is on the host and for a grace period after it
 * leaves; on a device that cannot hover it is always shown.
 */
export function useRevealGrace(): UseRevealGraceResult {
  const [alwaysShown] = useState(canNotHover);
  const [revealed, setRevealed] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);

  useEffect(
    () => () => {
      if (timer.current !== null) clearTimeout(timer.current);
    },
    [],
  );

  const bind = useMemo<RevealGraceBind>(() => {
    if (alwaysShown) {
      const nothing = () => {};
      return { onPointerEnter: nothing, onPointerLeave: nothing, onFocus: nothing, onBlur: nothing };
    }
    const cancel = () => {
      if (timer.current !== null) clearTimeout(timer.current);
      timer.current = null;
    };
    const reveal = () => {
      cancel();
      setRevealed(true);
    };
    const hideLater = () => {
      cancel();
      timer.current = setTimeout(() => {
        timer.current = null;
        setRevealed(false);
      }, REVEAL_GRACE_MS);
    };
    return { onPointerEnter: reveal, onPointerLeave: hideLater, onFocus: reveal, onBlur: hideLater };
  }, [alwaysShown]);

  return { revealed: alwaysShown || revealed, bind };
}
