// The engine's feature flags are a deny list: a key is on unless the map holds exactly false.
import type { FeatureFlagsResponse } from '../api';

export type FeatureFlags = FeatureFlagsResponse['flags'];

/** The fallback view; no flag can hide it. */
const CHAT_VIEW_FLAG = 'ui.view.chat';

/** The frame's 16 views. */
export const VIEWS = [
  'chat',
  'skills',
  'agents',
  'mind',
  'projects',
  'dashboards',
  'invoice-desk',
  'flow',
  'connectors',
  'settings',
  'dev',
  'coding-run',
  'build',
  'debug',
  'profile',
  'legal',
] as const;

export type View = (typeof VIEWS)[number];

export function viewFlag(view: string): string {
  return `ui.view.${view}`;
}

/** The settings sections, each hidden by its own flag, in the order of the settings sub-navigation. */
export const SETTINGS_SECTION_IDS = [
  'providers',
  'sap',
  'connectors',
  'odata',
  'models',
  'chat',
  'appearance',
  'websearch',
  'coding',
  'updates',
  'developer',
] as const;

export type SettingsSection = (typeof SETTINGS_SECTION_IDS)[number];

export function settingsFlag(section: string): string {
  return `ui.settings.${section}`;
}

/** Every key this interface reads; the engine may send others, which are carried and ignored. */
export const KNOWN_FLAG_KEYS: readonly string[] = [
  ...VIEWS.map(viewFlag),
  ...SETTINGS_SECTION_IDS.map(settingsFlag),
  'ui.chat.planMode',
  'ui.feedback.reportProblem',
  'ui.feedback.sendFeedback',
];

export function flagEnabled(flags: FeatureFlags | null | undefined, key: string): boolean {
  if (key === CHAT_VIEW_FLAG) return true;
  return flags?.[key] !== false;
}
