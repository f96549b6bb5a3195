import { useLayoutEffect, useState, type RefObject } from 'react';
import { resolvePopoverAnchor, type PopoverAlign, type PopoverPlacement } from './popoverAnchor';

export interface PopoverAnchorOptions {
  placement?: PopoverPlacement;
  align?: PopoverAlign;
  gap?: number;
  margin?: number;
}

export interface ResolvedAnchor {
  placement: PopoverPlacement;
  align: PopoverAlign;
}

/**
 * Seats an open panel beside its trigger and keeps it seated on resize and scroll. The panel is
 * stamped with `data-placement` / `data-align` (the stylesheet positions it from those) and a
 * max-width when it has to be capped. Render the panel with the returned pair so its first paint
 * already carries them.
 */
export function usePopoverAnchor(
  triggerRef: RefObject<HTMLElement | null>,
  panelRef: RefObject<HTMLElement | null>,
  open: boolean,
  options: PopoverAnchorOptions = {},
): ResolvedAnchor {
  const { placement = 'down', align = 'start', gap, margin } = options;
  const [resolved, setResolved] = useState<ResolvedAnchor>({ placement, align });

  useLayoutEffect(() => {
    if (!open) {
      setResolved((prev) => (prev.placement === placement && prev.align === align ? prev : { placement, align }));
      return;
    }
    const measure = () => {
      const trigger = triggerRef.current;
      const panel = panelRef.current;
      if (!trigger || !panel) return;
      const triggerBox = trigger.getBoundingClientRect();
      const viewport = { width: window.innerWidth, height: window.innerHeight };
      const noLayout =
        (triggerBox.width === 0 && triggerBox.height === 0) || viewport.width === 0 || viewport.height === 0;
      if (noLayout) return;
      // Measure the panel at its natural width, not at a cap left over from before.
      panel.style.maxWidth = '';
      const panelBox = panel.getBoundingClientRect();
      const anchor = resolvePopoverAnchor(
        {
          trigger: triggerBox,
          panel: { width: panelBox.width, height: panelBox.height },
          viewport,
          gap,
          margin,
        },
        placement,
        align,
      );
      panel.setAttribute('data-placement', anchor.placement);
      panel.setAttribute('data-align', anchor.align);
      if (anchor.maxWidth !== undefined) panel.style.maxWidth = `${anchor.maxWidth}px`;
      setResolved((prev) =>
        prev.placement === anchor.placement && prev.align === anchor.align
          ? prev
          : { placement: anchor.placement, align: anchor.align },
      );
    };
    measure();
    window.addEventListener('resize', measure);
    window.addEventListener('scroll', measure, true);
    return () => {
      window.removeEventListener('resize', measure);
      window.removeEventListener('scroll', measure, true);
    };
  }, [open, triggerRef, panelRef, placement, align, gap, margin]);

  return resolved;
}
