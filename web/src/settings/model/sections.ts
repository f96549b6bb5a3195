// The sections of the settings page, in the order of its sub-navigation.
import type { IconName } from '../../Icon';

export type SettingsSection =
  | 'providers'
  | 'sap'
  | 'connectors'
  | 'odata'
  | 'models'
  | 'chat'
  | 'appearance'
  | 'websearch'
  | 'coding'
  | 'updates'
  | 'developer';

export interface SettingsSectionEntry {
  id: SettingsSection;
  label: string;
  icon: IconName;
  hint: string;
}

export const SETTINGS_SECTIONS: readonly SettingsSectionEntry[] = [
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
];

/** Updates needs the self-updater; the feature-flag gate hides the rest. */
export function visibleSections(
  hasUpdater: boolean,
  isSectionHidden?: (section: SettingsSection) => boolean,
): SettingsSectionEntry[] {
  return SETTINGS_SECTIONS.filter(
    (entry) => (hasUpdater || entry.id !== 'updates') && !(isSectionHidden?.(entry.id) ?? false),
  );
}

/** The wanted section while it is offered, else the first one offered. */
export function shownSection(wanted: SettingsSection, visible: readonly SettingsSectionEntry[]): SettingsSection {
  if (visible.length === 0 || visible.some((entry) => entry.id === wanted)) return wanted;
  return visible[0].id;
}
