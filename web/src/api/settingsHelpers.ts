// Plain rules over the settings document that several views share: the model provider, the
// automatic skill choice and the redacted copy; the SAP systems' are in sapSettingsHelpers.ts.
// No engine call.

import type { ConnectorConfig, FileSettings, LLMHeaderConfig, ProviderConfig } from './types/settings';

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
