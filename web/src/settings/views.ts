// The settings area's view, loaded on first use, and the pieces the panels of other areas use.
export { SettingsView, type SettingsViewProps } from './SettingsView';
export type { SettingsPanels } from './panelRegistry';
export { useSettingsPanel, type SettingsPanelContextValue, type SettingsUpdate } from './panelContext';
export { newRowId } from './model/rowIds';
export { normalizeModelRef, ocrRefBase, isModelInstalled } from './model/ocrCatalog';
