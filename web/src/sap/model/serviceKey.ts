// What a pasted SAP BTP service key says about itself, before anything is sent.
import { messageOf } from '../../api';

export type ServiceKeyPreview = { ok: true; endpoint: string; systemId?: string } | { ok: false; error: string };

function record(value: unknown): Record<string, unknown> | null {
  return value !== null && typeof value === 'object' && !Array.isArray(value)
    ? (value as Record<string, unknown>)
    : null;
}

const present = (value: unknown) => typeof value === 'string' && value.trim() !== '';

export function parseServiceKeyPreview(text: string | undefined): ServiceKeyPreview {
  if ((text ?? '').trim() === '') return { ok: false, error: 'Service key is empty.' };
  let parsed: unknown;
  try {
    parsed = JSON.parse(text ?? '');
  } catch (err) {
    return { ok: false, error: `Invalid JSON: ${messageOf(err)}` };
  }
  const key = record(parsed) ?? {};
  const uaa = record(key.uaa) ?? {};
  if (!present(uaa.url) || !present(uaa.clientid) || !present(uaa.clientsecret))
    return { ok: false, error: 'Service key is missing required fields (uaa.url, uaa.clientid, uaa.clientsecret).' };
  const abap = record(key.endpoints)?.abap;
  const endpoint = present(abap) ? (abap as string) : present(key.url) ? (key.url as string) : '';
  if (endpoint === '') return { ok: false, error: 'Service key is missing the ABAP endpoint (endpoints.abap or url).' };
  return present(key.systemid) ? { ok: true, endpoint, systemId: key.systemid as string } : { ok: true, endpoint };
}
