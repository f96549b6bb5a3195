// The overlay kit the frame draws from its start; the pieces only later views use are in views.ts,
// so that they are not part of the first screen's script.
export { Overlay } from './Overlay';
export { Dialog } from './Dialog';
export { Drawer } from './Drawer';
export { OverlayProvider } from './OverlayProvider';
export { useFocusTrap } from './useFocusTrap';
export { usePopoverPanel } from './usePopoverPanel';
export { type PopoverAlign, type PopoverPlacement } from './popoverAnchor';
export { ConfirmDialog } from './ConfirmDialog';
export { ModalActions } from './ModalActions';
