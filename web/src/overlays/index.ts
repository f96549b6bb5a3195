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
export { NotificationStack } from './NotificationStack';
export { useNotificationClearance, type ClearanceEdge } from './notificationClearance';
export { ConfirmDialog, type ConfirmDialogProps, type ConfirmTone } from './ConfirmDialog';
export { PromptDialog, type PromptDialogProps } from './PromptDialog';
export {
  ModalActions,
  buttonClass,
  type ModalAction,
  type ModalActionVariant,
  type ModalActionsProps,
} from './ModalActions';
export { CopyButton, type CopyButtonProps } from './CopyButton';
