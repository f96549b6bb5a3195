// The ADT address of an application server, and the way back from an address to the
// host and instance-number fields.
import type { SystemSummary } from '../../api';

const PASTED_URL = /^https?:\/\//i;
const HOST_WITH_NUMBER = /^([^:/]+):(\d+)$/;

/**
 * The ADT HTTPS address of a host and instance number, or "" when they do not make one.
 * The ICM's HTTPS port is 44300 plus the instance number.
 */
export function deriveADTURL(host: string, sysnr: string): string {
  let name = host.trim();
  const number = sysnr.trim();
  if (name === '') return '';
  if (PASTED_URL.test(name)) return name.replace(/\/+$/, '');
  const suffixed = HOST_WITH_NUMBER.exec(name);
  if (suffixed) {
    // Above 99 it is a real port (a Web Dispatcher's, say), which no instance number gives.
    if (Number(suffixed[2]) > 99) return `https://${name}`;
    name = suffixed[1];
  }
  if (!/^\d{2}$/.test(number)) return '';
  return `https://${name}:443${number}`;
}

/** The host field and instance number that derive the address again. */
export function splitDerivedURL(url: string): { host: string; sysnr: string } {
  let parsed: URL;
  try {
    parsed = new URL(url);
  } catch {
    return { host: '', sysnr: '' };
  }
  const derived = /^443(\d{2})$/.exec(parsed.port);
  if (derived) return { host: parsed.hostname, sysnr: derived[1] };
  if (parsed.port !== '') return { host: `${parsed.hostname}:${parsed.port}`, sysnr: '' };
  return { host: parsed.hostname, sysnr: '' };
}

/** The key of a discovered system's row: an SAP GUI for Java entry has no sid, only aliases. */
export function systemKey(summary: SystemSummary): string {
  return summary.sid || summary.aliases?.[0] || summary.endpoint || summary.url || '';
}
