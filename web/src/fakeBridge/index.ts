export { FakeBridgeClient } from './FakeBridgeClient';
export type {
  FakeBridgeOptions,
  FakeConnectorsOptions,
  FakeKBOptions,
  FakeMindOptions,
  FakeNotesOptions,
  FakeODataOptions,
  FakeProfileOptions,
  FakeZadtTovOptions,
} from './options';
export type { LogInput } from './logRing';
export { SECRET_MASK } from './settingsSecrets';
