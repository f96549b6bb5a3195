// The self-updater: the frame holds one machine and draws the banner; Settings draws the card.
export { useUpdater } from './useUpdater';
export { UpdateBanner } from './UpdateBanner';
export { UpdatesCard } from './UpdatesCard';
export { errorDetail, isAuthError } from './model/errors';
export type { UpdateStatus, UseUpdaterResult } from './model/types';
