// Which sections hold unsaved edits: each compares the part of the document its panel edits.
import type { FileSettings } from '../../api';
import { sameContent } from './canonical';
import type { SettingsSection } from '../sections';

type Part = (doc: FileSettings) => unknown[];

// odata and updates persist through their own operations and are never dirty.
const SECTION_PARTS: Partial<Record<SettingsSection, Part>> = {
  providers: (d) => [d.providers, d.activeProviderId],
  sap: (d) => [d.sap],
  connectors: (d) => [d.connectors],
  models: (d) => [d.models, d.ocr, d.localLlm],
  chat: (d) => [d.chat],
  appearance: (d) => [d.ui?.theme],
  websearch: (d) => [d.webSearch],
  coding: (d) => [d.coding],
  developer: (d) => [d.ui?.developerMode, d.tovMode, d.query],
};

function partsDiffer(part: Part, draft: FileSettings, baseline: FileSettings): boolean {
  const a = part(draft);
  const b = part(baseline);
  return a.some((value, index) => !sameContent(value, b[index]));
}

export type DirtySections = ReadonlySet<SettingsSection>;

export function dirtySections(draft: FileSettings | null, baseline: FileSettings | null): DirtySections {
  const dirty = new Set<SettingsSection>();
  if (!draft || !baseline || draft === baseline) return dirty;
  for (const [section, part] of Object.entries(SECTION_PARTS) as [SettingsSection, Part][]) {
    if (partsDiffer(part, draft, baseline)) dirty.add(section);
  }
  return dirty;
}

/** The whole document differs from the baseline, whichever field changed. */
export function documentDirty(draft: FileSettings | null, baseline: FileSettings | null): boolean {
  if (!draft || !baseline) return false;
  return !sameContent(draft, baseline);
}
