import { useRef, useState } from 'react';
import { usePopoverPanel, type PopoverAlign, type PopoverPlacement } from '../overlays';

/** Open flag, refs and seating of one footer picker. */
export function usePicker(preferPlacement: PopoverPlacement, preferAlign: PopoverAlign) {
  const [open, setOpen] = useState(false);
  const wrapperRef = useRef<HTMLDivElement>(null);
  const triggerRef = useRef<HTMLButtonElement>(null);
  const popoverRef = useRef<HTMLDivElement>(null);
  const close = () => setOpen(false);
  const anchor = usePopoverPanel({
    open,
    onClose: close,
    triggerRef,
    popoverRef,
    wrapperRef,
    preferPlacement,
    preferAlign,
  });
  const panelProps = { ref: popoverRef, 'data-placement': anchor.placement, 'data-align': anchor.align };
  return { open, setOpen, close, wrapperRef, triggerRef, panelProps };
}
