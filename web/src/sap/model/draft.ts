// The connection settings the wizard edits in its second step.
import type { ResolveSystemURLResult, SystemSummary } from '../../api';
import { deriveADTURL, splitDerivedURL } from './adtUrl';

export type Step = 'select' | 'settings' | 'logon';

export type ConnectionType = 'custom-app-server' | 'load-balanced';

export type WizardMode = 'discovered' | 'manual';

export interface SettingsDraft {
  sid: string;
  /** Shown and kept with the draft; no request carries it. */
  connType: ConnectionType;
  host: string;
  sysnr: string;
  client: string;
  language: string;
  router: string;
  url: string;
}

export const BLANK_DRAFT: SettingsDraft = {
  sid: '',
  connType: 'custom-app-server',
  host: '',
  sysnr: '',
  client: '',
  language: 'EN',
  router: '',
  url: '',
};

export type AuthMethod = 'password' | 'spnego' | 'clientcert';

export const AUTH_METHODS: readonly { value: AuthMethod; label: string }[] = [
  { value: 'password', label: 'User and password (Basic)' },
  { value: 'spnego', label: 'Single Sign-On (SPNEGO / Kerberos)' },
  { value: 'clientcert', label: 'X.509 client certificate' },
];

export function isAuthMethod(value: string | undefined): value is AuthMethod {
  return AUTH_METHODS.some((method) => method.value === value);
}

/** The address the wizard connects with: the typed one, else the derived one. */
export function effectiveURL(draft: SettingsDraft): string {
  return draft.url.trim() || deriveADTURL(draft.host, draft.sysnr);
}

const digits = (value: string, max: number) => value.replace(/\D/g, '').slice(0, max);

/**
 * One field edited, with its input filter applied. Host and instance number re-derive the
 * address, but an incomplete pair keeps whatever the address field holds.
 */
export function editDraft(draft: SettingsDraft, field: keyof SettingsDraft, value: string): SettingsDraft {
  switch (field) {
    case 'sid':
      return { ...draft, sid: value.toUpperCase().slice(0, 3) };
    case 'connType':
      return { ...draft, connType: value === 'load-balanced' ? 'load-balanced' : 'custom-app-server' };
    case 'host':
      return { ...draft, host: value, url: deriveADTURL(value, draft.sysnr) || draft.url };
    case 'sysnr': {
      const sysnr = digits(value, 2);
      return { ...draft, sysnr, url: deriveADTURL(draft.host, sysnr) || draft.url };
    }
    case 'client':
      return { ...draft, client: digits(value, 3) };
    case 'language':
      return { ...draft, language: value.toUpperCase().slice(0, 2) };
    case 'router':
    case 'url':
      return { ...draft, [field]: value };
  }
}

/** Edits of these fields make the known endpoint state stale. */
export function clearsResolution(field: keyof SettingsDraft): boolean {
  return field === 'host' || field === 'sysnr' || field === 'router' || field === 'url';
}

/** The draft a picked landscape entry starts step 2 with. */
export function draftFromPick(entry: SystemSummary): SettingsDraft {
  const { host, sysnr } = entry.url ? splitDerivedURL(entry.url) : { host: '', sysnr: '' };
  return {
    sid: entry.sid ?? '',
    connType: 'custom-app-server',
    host,
    sysnr,
    client: entry.client ?? '',
    language: 'EN',
    router: entry.router ?? '',
    url: entry.url ?? '',
  };
}

/** What the engine's own probe while listing already says about the entry's address. */
export function seededResolution(entry: SystemSummary): ResolveSystemURLResult | null {
  if (!entry.url) return null;
  const validated = entry.urlValidated === true;
  return {
    ok: true,
    resolvedUrl: entry.url,
    candidate: entry.url,
    validated,
    resolution: entry.urlResolution || (validated ? 'well-known' : 'convention'),
    ...(entry.urlVersion ? { version: entry.urlVersion } : {}),
    routerUsed: entry.router ?? '',
  };
}

/** The authentication method a landscape entry suggests. */
export function authFromHint(entry: SystemSummary): AuthMethod {
  return isAuthMethod(entry.authHint) ? entry.authHint : 'password';
}

/** How a picked entry is named in titles: its sid, else its first alias. */
export function entryName(entry: SystemSummary): string {
  return entry.sid || entry.aliases?.[0] || '';
}
