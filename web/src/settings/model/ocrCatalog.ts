// Model references as the local runtime pulls them.
import type { InstalledModel } from '../../api';

const HUB_SHORT_HOST = 'hf.co';
// Tested in this order: the longer prefixes first.
const HUB_HOSTS = ['www.huggingface.co', 'huggingface.co', HUB_SHORT_HOST];

/** A reference without a tag matches the installed name with the implicit ":latest". */
export function ocrRefBase(name: string): string {
  const trimmed = name.trim();
  return trimmed.endsWith(':latest') ? trimmed.slice(0, -':latest'.length) : trimmed;
}

export function isModelInstalled(ref: string, installed: readonly InstalledModel[]): boolean {
  const base = ocrRefBase(ref);
  return installed.some((model) => ocrRefBase(model.name) === base);
}

function stripHubHost(rest: string): string {
  const lower = rest.toLowerCase();
  const host = HUB_HOSTS.find((h) => lower.startsWith(`${h}/`));
  return host ? rest.slice(host.length + 1) : rest;
}

/** The pull reference for what the user typed, or undefined when it is not usable. */
export function normalizeModelRef(input: string): string | undefined {
  let rest = input.trim();
  if (rest === '') return undefined;
  const scheme = rest.indexOf('://');
  if (scheme >= 0) rest = rest.slice(scheme + 3);
  rest = rest.replace(/[?#].*$/s, '');
  rest = rest.replace(/^\/+/, '');
  rest = stripHubHost(rest);
  rest = rest.trim().replace(/\/+$/, '');
  if (rest === '') return undefined;
  if (HUB_HOSTS.includes(rest.toLowerCase())) return undefined;
  if (rest.includes('//') || !/^[A-Za-z0-9._\-/:]+$/.test(rest)) return undefined;
  return rest.includes('/') ? `${HUB_SHORT_HOST}/${rest}` : rest;
}
