// The updater's banner and its card in Settings, loaded on first use.
export { UpdateBanner } from './UpdateBanner';
export { UpdatesCard } from './UpdatesCard';
