// The engine's rule for the secrets of the settings document: answers never carry a
// secret, and a masked value sent back keeps the secret stored for that row.
import type { FileSettings, LLMHeaderConfig } from '../api/types/settings';

/** What every set secret reads as, whatever its length. */
export const SECRET_MASK = '••••';

function isMasked(value: string | undefined): boolean {
  return value !== undefined && value.includes('•');
}

function mask(value: string): string {
  return value === '' ? '' : SECRET_MASK;
}

/** A masked value takes the stored one (empty when nothing is stored); any other value replaces it. */
function keep(incoming: string | undefined, stored: string | undefined): string | undefined {
  return isMasked(incoming) ? (stored ?? '') : incoming;
}

function byId<T extends { id: string }>(rows: readonly T[] | undefined, id: string): T | undefined {
  return rows?.find((row) => row.id === id);
}

function storedHeader(stored: LLMHeaderConfig[] | undefined, header: LLMHeaderConfig): LLMHeaderConfig | undefined {
  const sameId = header.id === undefined ? undefined : stored?.find((h) => h.id === header.id);
  return sameId ?? stored?.find((h) => h.name === header.name);
}

/** Applies `fn` to every secret field that is present, in place. */
function forEachSecret(
  doc: FileSettings,
  fn: (value: string, storedValue: (s: FileSettings) => string | undefined) => string,
): void {
  for (const p of doc.providers) {
    if (p.apiKey !== undefined) p.apiKey = fn(p.apiKey, (s) => byId(s.providers, p.id)?.apiKey);
    for (const h of p.customHeaders ?? []) {
      if (h.value !== undefined)
        h.value = fn(h.value, (s) => storedHeader(byId(s.providers, p.id)?.customHeaders, h)?.value);
    }
  }
  for (const sys of doc.sap?.systems ?? []) {
    if (sys.password !== undefined) sys.password = fn(sys.password, (s) => byId(s.sap?.systems, sys.id)?.password);
    if (sys.serviceKey !== undefined)
      sys.serviceKey = fn(sys.serviceKey, (s) => byId(s.sap?.systems, sys.id)?.serviceKey);
  }
  for (const c of doc.connectors ?? []) {
    if (c.token !== undefined) c.token = fn(c.token, (s) => byId(s.connectors, c.id)?.token);
  }
  for (const w of doc.webSearch?.providers ?? []) {
    if (w.token !== undefined) w.token = fn(w.token, (s) => byId(s.webSearch?.providers, w.id)?.token);
  }
}

/** The document to store when `incoming` is saved over `stored`; `incoming` is not changed. */
export function reconcileSecrets(stored: FileSettings, incoming: FileSettings): FileSettings {
  const next = structuredClone(incoming);
  forEachSecret(next, (value, storedValue) => keep(value, storedValue(stored)) ?? '');
  return next;
}

/** A copy of the document in which every set secret reads as the mask. */
export function maskSecrets(doc: FileSettings): FileSettings {
  const masked = structuredClone(doc);
  forEachSecret(masked, (value) => mask(value));
  return masked;
}
