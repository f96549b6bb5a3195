// The settings area: its sections and the settings document the frame and the views share.
export { DEFAULT_SETTINGS_SECTION, SETTINGS_SECTIONS, type SettingsSection, type SettingsSectionRow } from './sections';
export { useSettingsDocument, type SettingsDocument } from './useSettingsDocument';
