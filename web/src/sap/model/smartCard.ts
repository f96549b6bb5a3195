// Smart-card tokens: the Secure Login Client rule and what a token listing means for the form.
import type { PKCS11Token, PKCS11TokensResult } from '../../api';

export const SAP_SLC_DEFAULT_TOKEN_LABEL = 'Secure Login';

const SLC_MODULES = new Set(['libsbuspkcs11.dylib', 'libsbuspkcs11.so', 'sbuspkcs11.dll', 'libsbuspkcs11.dll']);

export function isSAPSLCModulePath(path: string | undefined): boolean {
  const segments = (path ?? '').trim().replace(/\\/g, '/').split('/');
  return SLC_MODULES.has((segments[segments.length - 1] ?? '').toLowerCase());
}

/** The label used with the Secure Login Client: the typed one, else its one virtual token. */
export function slcTokenLabel(current: string | undefined): string {
  return (current ?? '').trim() || SAP_SLC_DEFAULT_TOKEN_LABEL;
}

export function slcDetectedMessage(label: string): string {
  return `SAP Secure Login Client detected. Using token label "${label}"; pre-connect enumeration is skipped to keep the middleware stable.`;
}

export interface TokenDiscovery {
  ok: boolean;
  message: string;
  /** The labelled tokens listed, offered as buttons. */
  tokens: PKCS11Token[];
}

export const TOKEN_DISCOVERY_FAILED = 'PKCS#11 token discovery failed.';
const NO_TOKENS = 'No PKCS#11 tokens are visible. Open or unlock SAP Secure Login Client and try again.';
const NO_LABELLED_TOKENS =
  'No labeled PKCS#11 tokens are visible. Open or unlock SAP Secure Login Client and try again.';

const labelled = (tokens: readonly PKCS11Token[] | undefined) => (tokens ?? []).filter((t) => t.label.trim() !== '');

/** A listing's result, and the label to fill when exactly one labelled token is visible. */
export function tokenDiscovery(answer: PKCS11TokensResult): { result: TokenDiscovery; fillLabel?: string } {
  if (!answer.ok) return { result: { ok: false, message: answer.error || TOKEN_DISCOVERY_FAILED, tokens: [] } };
  const all = answer.tokens ?? [];
  if (all.length === 0) return { result: { ok: false, message: NO_TOKENS, tokens: [] } };
  const tokens = labelled(all);
  if (tokens.length === 0) return { result: { ok: false, message: NO_LABELLED_TOKENS, tokens: [] } };
  if (tokens.length === 1)
    return {
      result: { ok: true, message: 'Found 1 token label. Token label filled.', tokens },
      fillLabel: tokens[0].label,
    };
  return {
    result: {
      ok: true,
      message: `Found ${tokens.length} token labels. Choose the matching token label below.`,
      tokens,
    },
  };
}

/** Why a connect with `label` must not go on, or null when that token is visible. */
export function tokenCheckFailure(answer: PKCS11TokensResult, label: string): TokenDiscovery | null {
  if (!answer.ok) return { ok: false, message: answer.error || TOKEN_DISCOVERY_FAILED, tokens: [] };
  const all = answer.tokens ?? [];
  const tokens = labelled(all);
  if (all.some((t) => t.label === label)) return null;
  if (all.length === 0) return { ok: false, message: NO_TOKENS, tokens };
  if (tokens.length === 0) return { ok: false, message: NO_LABELLED_TOKENS, tokens };
  return {
    ok: false,
    message: `PKCS#11 token label "${label}" is not visible. Use Discover token labels and select one of the visible labels.`,
    tokens,
  };
}

export function tokenButtonText(token: PKCS11Token): string {
  return token.serial ? `${token.label} (${token.serial})` : token.label;
}
