// The learned profile as the panel shows it: field keys, groups of rows and the evidence line.
import type { UserMindProfileField, UserMindProfileResponse } from '../../api';

/** Short acronyms (FI, SD, MM) stay as they are; anything else becomes a lower-case slug. */
export function fieldSlug(text: string): string {
  if (/^[A-Z]{1,4}$/.test(text)) return text;
  return text
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, '_')
    .slice(0, 32);
}

export interface ProfileRow {
  key: string;
  field: UserMindProfileField;
}

export interface ProfileGroup {
  heading: string;
  rows: ProfileRow[];
}

const listed = (prefix: string, fields: UserMindProfileField[]): ProfileRow[] =>
  fields.map((field) => ({ key: `${prefix}:${fieldSlug(field.value)}`, field }));

export function isEmptyProfile(profile: UserMindProfileResponse): boolean {
  return (
    !profile.role?.value &&
    (profile.domain ?? []).length === 0 &&
    (profile.preferences ?? []).length === 0 &&
    (profile.habits ?? []).length === 0 &&
    !profile.currentFocus?.value
  );
}

/** Role always has its heading; the other groups appear only with entries. */
export function profileGroups(profile: UserMindProfileResponse): ProfileGroup[] {
  const groups: ProfileGroup[] = [
    { heading: 'Role', rows: profile.role?.value ? [{ key: 'role', field: profile.role }] : [] },
  ];
  const lists: [string, string, UserMindProfileField[] | undefined][] = [
    ['Domain', 'domain', profile.domain],
    ['Preferences', 'preference', profile.preferences],
    ['Habits', 'habit', profile.habits],
  ];
  for (const [heading, prefix, fields] of lists) {
    if (fields && fields.length > 0) groups.push({ heading, rows: listed(prefix, fields) });
  }
  if (profile.currentFocus?.value) {
    groups.push({
      heading: 'Current focus (rolling 7d)',
      rows: [{ key: 'current_focus', field: profile.currentFocus }],
    });
  }
  return groups;
}

export const percent = (confidence: number) => `${Math.round(confidence * 100)}%`;

export function evidenceLine(field: UserMindProfileField): string {
  if (field.source === 'inferred') return `inferred at ${percent(field.confidence)} confidence`;
  if (field.source === 'user_corrected') return 'you corrected this';
  return 'you asserted this';
}

/** Recent learning shows only this many entries. */
export const CHANGELOG_SHOWN = 10;
