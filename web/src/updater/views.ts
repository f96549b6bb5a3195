// The updater's banner, its card in Settings and its machine, loaded on first use.
export { createUpdaterMachine } from './createMachine';
export { UpdateBanner } from './UpdateBanner';
export { UpdatesCard } from './UpdatesCard';
