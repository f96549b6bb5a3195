import { useEffect, useRef, type RefObject } from 'react';
import type { PopoverAlign, PopoverPlacement } from './popoverAnchor';
import { useFocusTrap } from './useFocusTrap';
import { usePopoverAnchor, type ResolvedAnchor } from './usePopoverAnchor';

export interface PopoverPanelOptions {
  open: boolean;
  onClose: () => void;
  /** The anchor element. */
  triggerRef: RefObject<HTMLElement | null>;
  popoverRef: RefObject<HTMLElement | null>;
  /** Presses inside it do not close the panel; defaults to the trigger. */
  wrapperRef?: RefObject<HTMLElement | null>;
  preferPlacement?: PopoverPlacement;
  preferAlign?: PopoverAlign;
  dismissible?: boolean;
}

/**
 * The chrome of every anchored menu: focus trapped in the panel (Escape closes), the panel seated
 * beside its trigger, and a press outside closes it. Render the panel with the returned
 * `data-placement` / `data-align`.
 */
export function usePopoverPanel({
  open,
  onClose,
  triggerRef,
  popoverRef,
  wrapperRef,
  preferPlacement,
  preferAlign,
  dismissible = true,
}: PopoverPanelOptions): ResolvedAnchor {
  useFocusTrap(popoverRef, open, dismissible ? onClose : undefined);
  const anchor = usePopoverAnchor(triggerRef, popoverRef, open, {
    placement: preferPlacement,
    align: preferAlign,
  });

  const closeRef = useRef(onClose);
  useEffect(() => {
    closeRef.current = onClose;
  });

  useEffect(() => {
    if (!open || !dismissible) return;
    const onPress = (event: MouseEvent) => {
      const target = event.target as Node | null;
      const boundary = wrapperRef?.current ?? triggerRef.current;
      // The panel counts as inside too, wherever it is drawn.
      if (target && (boundary?.contains(target) || popoverRef.current?.contains(target))) return;
      closeRef.current();
    };
    document.addEventListener('mousedown', onPress);
    return () => document.removeEventListener('mousedown', onPress);
  }, [open, dismissible, wrapperRef, triggerRef, popoverRef]);

  return anchor;
}
