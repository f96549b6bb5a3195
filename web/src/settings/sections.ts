// The settings sections in the order of the settings sub-navigation.
import type { IconName } from '../ui';

export interface SettingsSectionRow {
  id: string;
  label: string;
  icon: IconName;
  hint: string;
}

export const SETTINGS_SECTIONS = [
  { id: 'providers', label: 'AI Providers', icon: 'agents', hint: 'LLM endpoint, model, auth' },
  { id: 'sap', label: 'SAP Connections', icon: 'building', hint: 'Systems & auth methods' },
  { id: 'connectors', label: 'Connectors', icon: 'plug', hint: 'Jira, Teams, MCP' },
  { id: 'odata', label: 'OData', icon: 'knowledge', hint: 'Expose services as MCP resources' },
  { id: 'models', label: 'Models', icon: 'model', hint: 'Local OCR & LLM registry' },
  { id: 'chat', label: 'Chat', icon: 'plan', hint: 'Auto-select skills' },
  { id: 'appearance', label: 'Appearance', icon: 'palette', hint: 'Theme' },
  { id: 'websearch', label: 'Web Search', icon: 'search', hint: 'External web facts' },
  { id: 'coding', label: 'Coding', icon: 'developer', hint: 'Coding-run implementer' },
  { id: 'updates', label: 'Updates', icon: 'checking', hint: 'Release checks' },
  { id: 'developer', label: 'Developer', icon: 'developer', hint: 'Logs & dev tools' },
] as const satisfies readonly SettingsSectionRow[];

export type SettingsSection = (typeof SETTINGS_SECTIONS)[number]['id'];

/** The section the settings view opens on when nobody asked for another. */
export const DEFAULT_SETTINGS_SECTION: SettingsSection = 'providers';
