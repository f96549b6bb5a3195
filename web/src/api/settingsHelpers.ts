// Plain rules over the settings document that several views share. No engine call.

import type {
  ConnectorConfig,
  FileSettings,
  LLMHeaderConfig,
  ProviderConfig,
  SAPConfig,
  SAPSystem,
} from './types/settings';

/** The provider the chat uses: the one named by activeProviderId, else the first. */
export function activeProvider(settings?: FileSettings | null): ProviderConfig | undefined {
  const providers = settings?.providers;
  if (!providers || providers.length === 0) return undefined;
  return providers.find((p) => p.id === settings.activeProviderId) ?? providers[0];
}

const LOCAL_HOST_MARKERS = ['127.0.0.1', 'localhost', '0.0.0.0'];

/** Local model servers run without a key. */
function isLocalBaseUrl(baseUrl: string): boolean {
  const lower = baseUrl.toLowerCase();
  return LOCAL_HOST_MARKERS.some((marker) => lower.includes(marker));
}

function hasCompleteCustomHeader(headers: LLMHeaderConfig[] | undefined): boolean {
  return (headers ?? []).some((h) => (h.name ?? '').trim() !== '' && (h.value ?? '').trim() !== '');
}

/** Whether chat can be used with this provider. A masked key counts as a key. */
export function providerConfigured(provider?: ProviderConfig | null): boolean {
  if (!provider || !provider.baseUrl || !provider.model) return false;
  return (
    (provider.apiKey ?? '') !== '' ||
    isLocalBaseUrl(provider.baseUrl) ||
    hasCompleteCustomHeader(provider.customHeaders)
  );
}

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

/** Automatic skill choice: on unless explicitly switched off. */
export function autoSkillEnabled(settings?: FileSettings | null): boolean {
  return settings?.chat?.autoSkill !== false;
}

/** Invitation cards for the automatic choice: on unless explicitly switched off. */
export function autoSkillInviteEnabled(settings?: FileSettings | null): boolean {
  return settings?.chat?.autoSkillInvite !== false;
}

const REDACTED = '••••';

function redact(value: string | undefined): string | undefined {
  return value ? REDACTED : value;
}

function redactHeaders(headers: LLMHeaderConfig[] | undefined): LLMHeaderConfig[] | undefined {
  return headers?.map((h) => ({ ...h, value: redact(h.value) }));
}

function redactConnector(c: ConnectorConfig): ConnectorConfig {
  const env = c.env
    ? Object.fromEntries(Object.entries(c.env).map(([key, value]) => [key, redact(value) ?? '']))
    : undefined;
  return { ...c, token: redact(c.token), headers: redactHeaders(c.headers), env };
}

/**
 * A copy of the document that is safe to show or log: every secret that is set reads as a mask.
 * Besides the secrets the engine masks itself, connector header and environment values count as
 * secrets, since MCP servers take their keys that way and the engine hands them back in the clear.
 */
export function redactSettingsSecrets(settings: FileSettings): FileSettings {
  return {
    ...settings,
    providers: settings.providers.map((p) => ({
      ...p,
      apiKey: redact(p.apiKey),
      customHeaders: redactHeaders(p.customHeaders),
    })),
    sap: settings.sap && {
      ...settings.sap,
      systems: settings.sap.systems.map((s) => ({
        ...s,
        password: redact(s.password),
        serviceKey: redact(s.serviceKey),
      })),
    },
    connectors: settings.connectors?.map(redactConnector),
    webSearch: settings.webSearch && {
      ...settings.webSearch,
      providers: settings.webSearch.providers.map((p) => ({ ...p, token: redact(p.token) })),
    },
  };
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
