// The settings area: its sections and the settings document the frame and the views share; the
// settings view and what the panels of other areas use are in views.ts.
export { DEFAULT_SETTINGS_SECTION, type SettingsSection } from './sections';
export { useSettingsDocument, type SettingsDocument } from './useSettingsDocument';
export { SettingsFailureToasts } from './SettingsFailureToasts';
export { SettingsStore, type SettingsStoreClient, type SettingsWrites } from './model/settingsStore';
