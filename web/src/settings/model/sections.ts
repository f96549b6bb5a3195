// Which sections the page offers, and which one it shows.
import { SETTINGS_SECTIONS, type SettingsSection } from '../sections';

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
