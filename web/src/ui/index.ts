// Shared pieces every area may use: icons, the view states, toasts and the column they stand in
// (which drawers and action bars push aside), the access-mode badge and the
// settings panels' form kit, the error boundary and the places lazily loaded parts are drawn in,
// and the lists drawn a screenful at a time.
export { CatalogIcon } from './CatalogIcon';
export { Icon, laterGlyphs, type IconName } from './Icon';
export { PageHeader } from './PageHeader';
export { EmptyState, ErrorState, LoadingState } from './ViewState';
export { ToastProvider, useOptionalToast, useToast, type ToastApi, type ToastInput } from './Toast';
export { DrawnList, drawnRowsProps, drawnSlice, useDrawnRows } from './drawnRows';
export { useNotificationClearance } from './notificationClearance';
export { SafetyBadge, safetyMode } from './SafetyBadge';
export { isWebAddress } from './webAddress';
export { areaPart, lazyArea, lazyComponent, prefetchAreas, useLoadedWhen, type LazyArea } from './lazyArea';
export { ErrorBoundary } from './ErrorBoundary';
export { LazyPart, LoadFailedState } from './LazyPart';
export { afterSent } from './afterSent';
export { SavesProvider, useKeptCopies, useKeptCopy, useSaves, type KeptCopy, type SaveRequest } from './saves';
export { useAskBeforeLeaving } from './useAskBeforeLeaving';
