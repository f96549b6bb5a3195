// Which sections hold unsaved edits: each compares the part of the document its panel edits.
// A field is compared as the panels show it: an empty text, an empty list and an empty record
// read as none (at any depth, rows of a list too), none reads as the default a panel shows for
// it, and a row of a list reads as its panel shows it (a provider's type derived from its base
// URL, a SAP system as the connect form reads it), so putting a field back to what was shown
// before is no change.
import { DEFAULT_AUTO_SKILL_THRESHOLD, shownSAPRow, type FileSettings, type SAPSystem } from '../../api';
import { DEFAULT_THEME_ID } from '../../styles/themes';
import { sameContent } from './canonical';
import { inferProviderType } from './providerPresets';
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

/** What a panel shows for a field that holds nothing (a path into the document, and the value). */
export const SHOWN_DEFAULTS: readonly (readonly [path: readonly string[], shown: unknown])[] = [
  [['providers'], []],
  [['connectors'], []],
  [['models'], []],
  [['chat', 'autoSkill'], true],
  [['chat', 'autoSkillInvite'], true],
  [['chat', 'autoSkillThreshold'], DEFAULT_AUTO_SKILL_THRESHOLD],
  [['ui', 'theme'], DEFAULT_THEME_ID],
  [['ui', 'developerMode'], false],
  [['ui', 'sidebarCollapsed'], false],
  [['ui', 'personasCollapsed'], false],
  [['ocr', 'enabled'], false],
  [['tovMode'], 'focused'],
  [['query', 'windowRows'], 0],
  [['query', 'maxRows'], 0],
  [['query', 'callgraphDepth'], 0],
  [['coding', 'implementer'], 'opencode'],
  [['webSearch', 'providers'], []],
  [['webSearch', 'enabled'], false],
  [['webSearch', 'fetchEnabled'], true],
  [['webSearch', 'identifierGuard'], 'warn'],
];

/** How a panel shows each row of a list (the list's path, and the row as shown). */
export const SHOWN_ROWS: readonly (readonly [list: readonly string[], shown: (row: never) => unknown])[] = [
  // The type a panel derives from the base URL while none is stored.
  [
    ['providers'],
    (row: Record<string, unknown>) => ({
      ...row,
      providerType: row.providerType || inferProviderType(typeof row.baseUrl === 'string' ? row.baseUrl : ''),
    }),
  ],
  // The connect form's reading of a stored row, which it writes back whole once a field is edited.
  [['sap', 'systems'], (row: SAPSystem) => shownSAPRow(row)],
];

function isRecord(value: unknown): value is Record<string, unknown> {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

/** Nothing shown: none, null, an empty text, an empty list. */
const isEmpty = (value: unknown) =>
  value === undefined || value === null || value === '' || (Array.isArray(value) && value.length === 0);

/**
 * Empty texts, lists and records read as none, recursively, inside the rows of lists too; a list
 * keeps every row, in its order.
 */
function withoutEmpties(value: Record<string, unknown>): Record<string, unknown> | undefined {
  const out: Record<string, unknown> = {};
  for (const [key, field] of Object.entries(value)) {
    const kept = isRecord(field)
      ? withoutEmpties(field)
      : Array.isArray(field)
        ? field.map((row: unknown) => (isRecord(row) ? (withoutEmpties(row) ?? {}) : row))
        : field;
    if (!isEmpty(kept)) out[key] = kept;
  }
  return Object.keys(out).length > 0 ? out : undefined;
}

/** The record at `path` of `doc`, copied so it can be written; made when absent. */
function writableAt(doc: Record<string, unknown>, path: readonly string[]): Record<string, unknown> {
  let record = doc;
  for (const key of path) {
    const next = isRecord(record[key]) ? { ...record[key] } : {};
    record[key] = next;
    record = next;
  }
  return record;
}

const shownMemo = new WeakMap<FileSettings, FileSettings>();

/** The document as the panels show it: every shown default written out, where nothing else is. */
export function asShown(doc: FileSettings): FileSettings {
  const known = shownMemo.get(doc);
  if (known) return known;
  const rowsShown: Record<string, unknown> = { ...(doc as unknown as Record<string, unknown>) };
  for (const [list, shown] of SHOWN_ROWS) {
    const parent = list.length > 1 && !isRecord(rowsShown[list[0]]) ? null : writableAt(rowsShown, list.slice(0, -1));
    const rows = parent?.[list[list.length - 1]];
    if (!parent || !Array.isArray(rows)) continue;
    parent[list[list.length - 1]] = rows.map((row: unknown) => (isRecord(row) ? shown(row as never) : row));
  }
  const out = withoutEmpties(rowsShown) ?? {};
  for (const [path, shown] of SHOWN_DEFAULTS) {
    const record = writableAt(out, path.slice(0, -1));
    const last = path[path.length - 1];
    if (record[last] === undefined) record[last] = shown;
  }
  const shownDoc = out as unknown as FileSettings;
  shownMemo.set(doc, shownDoc);
  return shownDoc;
}

function partsDiffer(part: Part, draft: FileSettings, baseline: FileSettings): boolean {
  const a = part(asShown(draft));
  const b = part(asShown(baseline));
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

/** The whole document differs from the baseline as shown, whichever field changed. */
export function documentDirty(draft: FileSettings | null, baseline: FileSettings | null): boolean {
  if (!draft || !baseline) return false;
  return draft !== baseline && !sameContent(asShown(draft), asShown(baseline));
}
