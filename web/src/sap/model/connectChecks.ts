// What the connect form checks before it sends anything, and how it words an answer.
import type { ConnectResult, SAPSystem } from '../../api';
import { parseServiceKeyPreview } from './serviceKey';
import { isMaskedKey } from './secrets';
import { authMethodOf, isCloud, type SAPAuthMethod } from './systems';

const blank = (text: string | undefined) => (text ?? '').trim() === '';

const isToken = (row: SAPSystem, method: SAPAuthMethod) =>
  method === 'clientcert' && (row.clientCertSource || 'winstore') === 'pkcs11';

/** The first missing input of an SAP GUI row, checked before any request. */
export function sapGuiConnectCheck(row: SAPSystem, method: SAPAuthMethod): string | null {
  const cert = method === 'clientcert';
  if (blank(row.url) || blank(row.client) || (!cert && blank(row.user)))
    return cert ? 'System URL and SAP Client are required.' : 'System URL, SAP Client, and Username are required.';
  if (method === 'password' && (row.password ?? '') === '') return 'Password is required for password authentication.';
  if (isToken(row, method) && blank(row.clientCertPKCS11Module))
    return 'PKCS#11 module path is required for token authentication.';
  if (isToken(row, method) && blank(row.clientCertPKCS11TokenLabel))
    return 'PKCS#11 token label is required for token authentication.';
  return null;
}

/** An ABAP Cloud draft with its name and URL taken from the key, or why it cannot connect. */
export function cloudDraftFromKey(draft: SAPSystem): { ok: true; draft: SAPSystem } | { ok: false; error: string } {
  if (blank(draft.serviceKey) || isMaskedKey(draft.serviceKey))
    return { ok: false, error: 'A service key is required for ABAP Cloud.' };
  const preview = parseServiceKeyPreview(draft.serviceKey);
  if (!preview.ok) return { ok: false, error: preview.error || 'Invalid service key JSON.' };
  const name = (draft.name ?? '').trim() || preview.systemId || 'ABAP Cloud';
  return { ok: true, draft: { ...draft, url: preview.endpoint, name } };
}

/** Required input is missing: the Connect button stays disabled. */
export function connectInputMissing(draft: SAPSystem): boolean {
  if (isCloud(draft)) return blank(draft.serviceKey) || isMaskedKey(draft.serviceKey);
  const method = authMethodOf(draft);
  if (blank(draft.url) || blank(draft.client)) return true;
  if (method !== 'clientcert' && blank(draft.user)) return true;
  if (method === 'password' && (draft.password ?? '') === '') return true;
  return isToken(draft, method) && (blank(draft.clientCertPKCS11Module) || blank(draft.clientCertPKCS11TokenLabel));
}

const CLOUD_401_ADVICE =
  'The service-key (client_credentials) grant was rejected (401). Click "Log in with browser" below — the browser flow uses your IAS login and grants ADT access on trial keys where the service-key flow cannot.';

/** The failure banner's message for a refused service-key connect. */
export function cloudRefusalMessage(error: string | undefined): string {
  const text = error ?? '';
  if (/authentication failed/i.test(text) && text.includes('401')) return CLOUD_401_ADVICE;
  return text || 'connect failed';
}

export interface ConnectOutcome {
  ok: boolean;
  message: string;
  systemId: string;
  transport?: boolean;
  diagClass?: string;
  iterations?: number;
}

/** A refused connect as the form shows it; the diagnosis only when the request reached the engine. */
export function refusedOutcome(systemId: string, answer: ConnectResult, message: string): ConnectOutcome {
  if (answer.transport) return { ok: false, message, systemId, transport: true };
  const outcome: ConnectOutcome = { ok: false, message, systemId };
  if (answer.diagClass) outcome.diagClass = answer.diagClass;
  if (answer.iterations !== undefined) outcome.iterations = answer.iterations;
  return outcome;
}

/** "orvia self-healed 3× …" when the engine's recovery loop tried more than once. */
export function selfHealLine(outcome: ConnectOutcome): string | null {
  if (!outcome.diagClass || (outcome.iterations ?? 0) <= 1) return null;
  return `orvia self-healed ${outcome.iterations}× before this result (diagnosis: ${outcome.diagClass}). If it repeats, download the diagnostic log below.`;
}
