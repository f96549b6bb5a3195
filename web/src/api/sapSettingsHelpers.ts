// Plain rules over the SAP systems of the settings document that several views share: the active
// system, whether one can be connected, and a row as the connect form edits and shows it. No
// engine call.

import type { SAPConfig, SAPSystem } from './types/settings';

/** The system named by activeId, else the first; the one test of whether a system is configured. */
export function activeSAPSystem(sap?: SAPConfig | null): SAPSystem | undefined {
  const systems = sap?.systems;
  if (!systems || systems.length === 0) return undefined;
  return systems.find((s) => s.id === sap.activeId) ?? systems[0];
}

function filled(value: string | undefined): boolean {
  return (value ?? '').trim() !== '';
}

/** Whether the engine has enough to connect the system. */
export function isTOVConnectableSAPSystem(system?: SAPSystem | null): boolean {
  if (!system) return false;
  if (system.kind === 'abap-cloud') return filled(system.serviceKey) || filled(system.serviceKeyRef);
  if (!filled(system.url) || !filled(system.client)) return false;

  const authMethod = (system.authMethod ?? '').trim();
  const certSource = (system.clientCertSource ?? '').trim() || 'winstore';
  const clientCertCounts =
    authMethod === 'clientcert' &&
    (certSource !== 'pkcs11' || (filled(system.clientCertPKCS11Module) && filled(system.clientCertPKCS11TokenLabel)));

  if (!clientCertCounts && !filled(system.user)) return false;
  return authMethod === 'spnego' || clientCertCounts || filled(system.password) || filled(system.credentialRef);
}

export function tovConnectableSAPSystems(sap?: SAPConfig | null): SAPSystem[] {
  return (sap?.systems ?? []).filter((s) => isTOVConnectableSAPSystem(s));
}

const DIRECT_ENDPOINT = /^([^:\s]+):(\d{1,2})$/;

/** "host:NN" of a direct application server gives its 443NN address; anything else nothing. */
export function deriveURLFromEndpoint(endpoint: string | undefined): string {
  const match = DIRECT_ENDPOINT.exec((endpoint ?? '').trim());
  if (!match) return '';
  return `https://${match[1]}:${44300 + Number(match[2])}`;
}

/** A SAP row in the shape the connect form edits and writes: only the fields its kind uses, and its defaults. */
export function normalizedSAPRow(row: SAPSystem): SAPSystem {
  const next: SAPSystem = { ...row };
  if (row.kind !== 'abap-cloud' && row.kind !== 'sap-gui') delete next.kind;
  if (row.kind === 'abap-cloud' || (row.authMethod !== 'spnego' && row.authMethod !== 'clientcert'))
    delete next.authMethod;
  if (!(row.kind === 'abap-cloud' && row.cloudAuthMode === 'browser')) delete next.cloudAuthMode;
  next.language = row.language || 'EN';
  next.insecure = false;
  next.active = row.active !== false;
  return next;
}

/** A stored SAP row as the connect form shows it: one with an empty URL and a direct endpoint heals itself. */
export function shownSAPRow(row: SAPSystem): SAPSystem {
  return normalizedSAPRow({ ...row, url: row.url || deriveURLFromEndpoint(row.endpoint) });
}
