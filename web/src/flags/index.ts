// The flags every part of the page reads: the page address's, read once, and the engine's feature
// flags with the views and settings sections they can hide.
export { DEMO_MODE, PAGE_FLAGS, debugConsoleAutoOpen } from './pageFlags';
export {
  flagEnabled,
  SETTINGS_SECTION_IDS,
  settingsFlag,
  viewFlag,
  VIEWS,
  type FeatureFlags,
  type SettingsSection,
  type View,
} from './featureFlags';
