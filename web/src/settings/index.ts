// The settings area: the settings view, its sections, the settings document the frame and the
// views share, and what the panels of other areas use.
export { DEFAULT_SETTINGS_SECTION, SETTINGS_SECTIONS, type SettingsSection, type SettingsSectionRow } from './sections';
export { useSettingsDocument, type SettingsDocument } from './useSettingsDocument';
export { SettingsStore, type DocumentChange } from './model/settingsStore';
export { SettingsView, type SettingsViewProps } from './SettingsView';
export type { SettingsPanels } from './panelRegistry';
export { useSettingsPanel, type SettingsPanelContextValue, type SettingsUpdate } from './panelContext';
export { newRowId } from './model/rowIds';
export { normalizeModelRef, ocrRefBase, isModelInstalled } from './model/ocrCatalog';
