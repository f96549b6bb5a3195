// Shared pieces every area may use: icons, the view states, toasts and the column they stand in
// (which drawers and action bars push aside), the access-mode badge and the
// settings panels' form kit, the error boundary and the places lazily loaded parts are drawn in,
// and the gate that lets only the newest of a hook's requests apply.
export {
  CatalogIcon,
  ICON_NAMES,
  Icon,
  catalogIcon,
  isIconName,
  laterGlyphs,
  type CatalogIconProps,
  type IconName,
  type IconProps,
} from './Icon';
export {
  EmptyState,
  ErrorState,
  LoadingState,
  PageHeader,
  type EmptyStateProps,
  type ErrorStateProps,
  type LoadingStateProps,
  type PageHeaderProps,
  type StateAction,
} from './ViewState';
export {
  ToastProvider,
  useOptionalToast,
  useToast,
  type ToastApi,
  type ToastInput,
  type ToastProviderProps,
  type ToastVariant,
} from './Toast';
export { NotificationStack } from './NotificationStack';
export { useNotificationClearance, type ClearanceEdge } from './notificationClearance';
export { SAFETY_EXPLANATIONS, SafetyBadge, safetyMode, type SafetyBadgeProps, type SafetyMode } from './SafetyBadge';
export { isWebAddress } from './webAddress';
export { isMaskedSecret, SAVED_SECRET_HINT } from './secrets';
export {
  AreaLoadError,
  areaPart,
  lazyArea,
  lazyComponent,
  prefetchAreas,
  useLoadedWhen,
  type LazyArea,
} from './lazyArea';
export { ErrorBoundary, ErrorPanel, type ErrorBoundaryProps } from './ErrorBoundary';
export { LazyPart, LoadFailedState, type LazyPartProps } from './LazyPart';
export { createOrderGate, type OrderGate } from './orderGate';
export { afterSent } from './afterSent';
export { sameValue, unlessSame } from './sameAnswer';
export {
  SaveDesk,
  SavesProvider,
  useSaves,
  type KeptCopy,
  type SaveOutcome,
  type SaveRequest,
  type Saves,
  type SavesProviderProps,
} from './saves';
