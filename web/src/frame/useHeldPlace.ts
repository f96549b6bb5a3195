import { useCallback, useEffect, useRef, useState } from 'react';

/**
 * Keeps what comes into an empty place out of the layout while a press that began before it is
 * down: a press let go over another element than the one it began on makes no click, and content
 * arriving in between would push the pressed item away. The place opens once the press has ended,
 * after its click.
 */
export function useHeldPlace<T extends HTMLElement>() {
  const place = useRef<T>(null);
  const [held, setHeld] = useState(false);
  const onPointerDownCapture = useCallback(() => {
    const element = place.current;
    if (element && element.getBoundingClientRect().height === 0) setHeld(true);
  }, []);
  useEffect(() => {
    if (!held) return;
    let timer: ReturnType<typeof setTimeout> | undefined;
    // The click follows the release in the same task, so the place opens in the next one.
    const release = () => {
      clearTimeout(timer);
      timer = setTimeout(() => setHeld(false), 0);
    };
    const ends = ['pointerup', 'pointercancel', 'blur'] as const;
    for (const end of ends) window.addEventListener(end, release, true);
    return () => {
      for (const end of ends) window.removeEventListener(end, release, true);
      clearTimeout(timer);
    };
  }, [held]);
  return { place, held, onPointerDownCapture };
}
