// The rows of the SAP connections table: ids, the landscape import, the form draft and the row
// a connect saves.
import { deriveURLFromEndpoint, normalizedSAPRow, shownSAPRow } from '../../api';
import type { SAPConfig, SAPSystem, SystemSummary } from '../../api';

export { deriveURLFromEndpoint };

export const SAP_PAGE_SIZE = 10;

export const SAP_CONNECT_TRANSPORT_GUIDANCE =
  "Couldn't reach the local Quarn service. The connect request did not reach the backend — usually a blocked CORS preflight or the Quarn process is not running. Restart orvia; if it persists, download the diagnostic log below and share it.";

export const SAP_CONNECT_CLOUD_BROWSER_GUIDANCE =
  "Browser login didn't complete. Click 'Log in with browser' again and complete the SAP IAS login in the window that opens. (If no window opens, download the diagnostic log below — the OS browser opener may have failed.)";

export function newSystemID(): string {
  const uuid = globalThis.crypto?.randomUUID;
  if (typeof uuid === 'function') return uuid.call(globalThis.crypto);
  let tail = '';
  while (tail.length < 8) tail += Math.floor(Math.random() * 36).toString(36);
  return `sys-${tail}`;
}

/** An absent configuration, or one without lists, is no systems and no active id. */
export function sapRows(sap: SAPConfig | undefined): SAPSystem[] {
  return sap?.systems ?? [];
}

export function normalizeActiveSystem(systems: readonly SAPSystem[], activeId: string | undefined): string {
  if (activeId && systems.some((s) => s.id === activeId)) return activeId;
  return systems[0]?.id ?? '';
}

const low = (text: string | undefined) => (text ?? '').trim().toLowerCase();

export function systemImportKey(row: SAPSystem): string {
  if (low(row.url) !== '') return `url:${low(row.url)}|client:${low(row.client)}`;
  return [low(row.name), low(row.endpoint), low(row.client)].join('|');
}

export function systemFromSummary(summary: SystemSummary): SAPSystem {
  const row: SAPSystem = {
    id: newSystemID(),
    name: summary.sid || summary.description || summary.endpoint || '',
    url: summary.url || deriveURLFromEndpoint(summary.endpoint),
  };
  if (summary.url) row.urlResolution = summary.urlValidated ? summary.urlResolution || 'well-known' : 'convention';
  if (summary.urlVersion) row.urlVersion = summary.urlVersion;
  if (summary.endpoint !== undefined) row.endpoint = summary.endpoint;
  if (summary.authHint === 'spnego') row.authMethod = 'spnego';
  if (summary.client !== undefined) row.client = summary.client;
  row.language = 'EN';
  row.insecure = false;
  row.active = true;
  if (summary.router !== undefined) row.router = summary.router;
  return row;
}

export function mergeDiscoveredSystems(
  rows: readonly SAPSystem[],
  summaries: readonly SystemSummary[],
): { systems: SAPSystem[]; added: number } {
  const keys = new Set(rows.map(systemImportKey));
  const systems = [...rows];
  let added = 0;
  for (const summary of summaries) {
    const row = systemFromSummary(summary);
    const key = systemImportKey(row);
    if (keys.has(key)) continue;
    keys.add(key);
    systems.push(row);
    added += 1;
  }
  return { systems, added };
}

export function emptySAPDraft(id: string): SAPSystem {
  return {
    id,
    name: '',
    url: '',
    user: '',
    password: '',
    client: '',
    router: '',
    language: 'EN',
    insecure: false,
    active: true,
  };
}

export function isCloud(row: SAPSystem): boolean {
  return row.kind === 'abap-cloud';
}

export function normalizeSAPDraft(row: SAPSystem): SAPSystem {
  return normalizedSAPRow({ ...row, id: row.id || newSystemID() });
}

/** A stored row with an empty URL and a direct endpoint heals itself; a typed URL stays. */
export function loadDraftFrom(row: SAPSystem): SAPSystem {
  return shownSAPRow({ ...row, id: row.id || newSystemID() });
}

export type SAPAuthMethod = 'password' | 'spnego' | 'clientcert';

export function authMethodOf(row: SAPSystem): SAPAuthMethod {
  return row.authMethod === 'spnego' || row.authMethod === 'clientcert' ? row.authMethod : 'password';
}

const trim = (text: string | undefined) => (text ?? '').trim();

// Fields a connect decides are set to undefined rather than left out, so laying the row over the
// stored one clears them there too (JSON drops them on the wire).
function withoutCertFields(row: SAPSystem): SAPSystem {
  return {
    ...row,
    clientCertSource: undefined,
    clientCertSubject: undefined,
    clientCertThumbprint: undefined,
    clientCertPKCS11Module: undefined,
    clientCertPKCS11TokenLabel: undefined,
  };
}

/** The row a connect saves. */
export function preparedSAPSystem(draft: SAPSystem, authMethod: SAPAuthMethod): SAPSystem {
  const active = draft.active !== false;
  const language = trim(draft.language) || 'EN';
  if (isCloud(draft)) {
    const row: SAPSystem = {
      ...withoutCertFields(draft),
      kind: 'abap-cloud',
      name: trim(draft.name),
      url: trim(draft.url),
      serviceKey: trim(draft.serviceKey),
      user: '',
      password: '',
      client: '',
      language,
      insecure: false,
      active,
    };
    row.cloudAuthMode = draft.cloudAuthMode === 'browser' ? 'browser' : undefined;
    row.authMethod = undefined;
    row.router = undefined;
    return row;
  }
  const row: SAPSystem = {
    ...withoutCertFields(draft),
    name: trim(draft.name),
    url: trim(draft.url),
    endpoint: trim(draft.endpoint),
    user: trim(draft.user),
    client: trim(draft.client),
    password: authMethod === 'password' ? (draft.password ?? '') : '',
    language,
    insecure: false,
    active,
  };
  row.authMethod = authMethod === 'password' ? undefined : authMethod;
  if (authMethod === 'clientcert') {
    const source = draft.clientCertSource || 'winstore';
    row.clientCertSource = source;
    row.clientCertSubject = trim(draft.clientCertSubject);
    row.clientCertThumbprint = trim(draft.clientCertThumbprint);
    if (source === 'pkcs11') {
      row.clientCertPKCS11Module = trim(draft.clientCertPKCS11Module);
      row.clientCertPKCS11TokenLabel = trim(draft.clientCertPKCS11TokenLabel);
    }
  }
  return row;
}

/** The stored rows with `row` laid over the one of its id, or appended. */
export function withRow(rows: readonly SAPSystem[], row: SAPSystem): SAPSystem[] {
  const index = rows.findIndex((r) => r.id === row.id);
  if (index < 0) return [...rows, row];
  return rows.map((r, i) => (i === index ? { ...r, ...row } : r));
}
