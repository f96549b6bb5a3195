export { FakeBridgeClient } from './FakeBridgeClient';
export type { FakeBridgeOptions } from './options';
