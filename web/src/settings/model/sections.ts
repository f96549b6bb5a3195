// The settings sections in the order of the settings sub-navigation (the sections the feature flags
// name, each with its row), which of them the page offers, and which one it shows.
import { SETTINGS_SECTION_IDS, type SettingsSection } from '../../flags';
import type { IconName } from '../../ui';

interface SettingsSectionRow {
  id: SettingsSection;
  label: string;
  icon: IconName;
  hint: string;
}

const ROWS: Readonly<Record<SettingsSection, Omit<SettingsSectionRow, 'id'>>> = {
  providers: { label: 'AI Providers', icon: 'agents', hint: 'LLM endpoint, model, auth' },
  sap: { label: 'SAP Connections', icon: 'building', hint: 'Systems & auth methods' },
  connectors: { label: 'Connectors', icon: 'plug', hint: 'Jira, Teams, MCP' },
  odata: { label: 'OData', icon: 'knowledge', hint: 'Expose services as MCP resources' },
  models: { label: 'Models', icon: 'model', hint: 'Local OCR & LLM registry' },
  chat: { label: 'Chat', icon: 'plan', hint: 'Auto-select skills' },
  appearance: { label: 'Appearance', icon: 'palette', hint: 'Theme' },
  websearch: { label: 'Web Search', icon: 'search', hint: 'External web facts' },
  coding: { label: 'Coding', icon: 'developer', hint: 'Coding-run implementer' },
  updates: { label: 'Updates', icon: 'checking', hint: 'Release checks' },
  developer: { label: 'Developer', icon: 'developer', hint: 'Logs & dev tools' },
};

const SETTINGS_SECTIONS: readonly SettingsSectionRow[] = SETTINGS_SECTION_IDS.map((id) => ({ id, ...ROWS[id] }));

export type SettingsSectionEntry = (typeof SETTINGS_SECTIONS)[number];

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
