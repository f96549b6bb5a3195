// The self-updater: the frame holds one machine; the banner and the Settings card are in views.ts.
export { useUpdater } from './useUpdater';
export { BANNER_STATUSES, type DemoUpdates, type UpdateTransport, type UseUpdaterResult } from './model/types';
