// The overlay kit the frame draws from its start; the pieces only later views use are in views.ts,
// so that they are not part of the first screen's script.
export { Overlay, type OverlayProps, type DrawerSide } from './Overlay';
export { Dialog, type DialogProps } from './Dialog';
export { Drawer, type DrawerProps } from './Drawer';
export { OverlayProvider } from './OverlayProvider';
export { useOverlayStack, type OverlayKind, type OverlayStack, type ScrimVariant } from './overlayStack';
export { useFocusTrap } from './useFocusTrap';
export { usePopoverPanel, type PopoverPanelOptions } from './usePopoverPanel';
export { usePopoverAnchor, type PopoverAnchorOptions, type ResolvedAnchor } from './usePopoverAnchor';
export {
  resolvePopoverAnchor,
  DEFAULT_GAP,
  DEFAULT_MARGIN,
  MIN_USABLE,
  type PopoverAlign,
  type PopoverAnchor,
  type PopoverPlacement,
  type PopoverRect,
} from './popoverAnchor';
export { ConfirmDialog, type ConfirmDialogProps, type ConfirmTone } from './ConfirmDialog';
export {
  ModalActions,
  buttonClass,
  type ModalAction,
  type ModalActionVariant,
  type ModalActionsProps,
} from './ModalActions';
