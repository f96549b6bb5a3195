// The settings sections as the frame knows them: their ids and the one the settings view opens on.
// Each section's row (label, icon, hint) is in model/sections.ts, with the code loaded on first use.
import type { SettingsSection } from '../flags';

export type { SettingsSection };

/** The section the settings view opens on when nobody asked for another. */
export const DEFAULT_SETTINGS_SECTION: SettingsSection = 'providers';
