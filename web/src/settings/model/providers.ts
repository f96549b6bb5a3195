// Edits of the provider table. Every function answers a new document or row; nothing is
// changed in place.
import type { FileSettings, LLMHeaderConfig, LLMParameterConfig, LLMProbeRequest, ProviderConfig } from '../../api';
import { activeProvider } from '../../api';
import { providerPreset } from './providerPresets';
import { newRowId } from './rowIds';

/** The "Custom…" choice of the model selection. */
export const CUSTOM_MODEL_VALUE = '__custom__';

const NEW_PROVIDER_NAME = 'New provider';

function blank(value: string | undefined): boolean {
  return (value ?? '') === '';
}

/** The new type's defaults fill only what is empty, so a URL or model the user set survives. */
export function applyProviderTypeDefaults(provider: ProviderConfig, type: string): ProviderConfig {
  const preset = providerPreset(type);
  const name = provider.name ?? '';
  const stillNew = blank(provider.baseUrl) && blank(provider.model) && (name === '' || name === NEW_PROVIDER_NAME);
  return {
    ...provider,
    providerType: type,
    name: preset && (stillNew || name === '') ? preset.defaultName : provider.name,
    baseUrl: blank(provider.baseUrl) ? (preset?.baseUrl ?? '') : provider.baseUrl,
    model: blank(provider.model) ? (preset?.model ?? '') : provider.model,
    apiVersion: blank(provider.apiVersion) ? (preset?.apiVersion ?? provider.apiVersion) : provider.apiVersion,
    apiKeyHeader: blank(provider.apiKeyHeader)
      ? (preset?.apiKeyHeader ?? provider.apiKeyHeader)
      : provider.apiKeyHeader,
    customHeaders: provider.customHeaders ?? [],
    parameters: provider.parameters ?? [],
  };
}

/** The discovery request: the draft's values; the id lets the engine use the stored key for a masked one. */
export function probeFromProvider(provider: ProviderConfig): LLMProbeRequest {
  return {
    id: provider.id,
    providerType: provider.providerType,
    baseUrl: provider.baseUrl,
    apiKey: provider.apiKey,
    model: provider.model,
    apiVersion: provider.apiVersion,
    apiKeyHeader: provider.apiKeyHeader,
    customHeaders: provider.customHeaders,
    parameters: provider.parameters,
    temperature: provider.temperature,
    maxTokens: provider.maxTokens,
    timeoutSec: provider.timeoutSec,
  };
}

/** How a provider is named in the "Active provider" selection. */
export function providerLabel(provider: ProviderConfig): string {
  return provider.name || provider.baseUrl || provider.id;
}

export function addProvider(doc: FileSettings): FileSettings {
  const row: ProviderConfig = {
    id: newRowId('prov-'),
    providerType: 'openai-compatible',
    name: NEW_PROVIDER_NAME,
    baseUrl: '',
    apiKey: '',
    model: '',
    customHeaders: [],
    parameters: [],
  };
  return { ...doc, providers: [...doc.providers, row], activeProviderId: row.id };
}

/** The last provider is never removed. */
export function deleteActiveProvider(doc: FileSettings): FileSettings {
  const active = activeProvider(doc);
  if (!active || doc.providers.length <= 1) return doc;
  const providers = doc.providers.filter((p) => p.id !== active.id);
  return { ...doc, providers, activeProviderId: providers[0].id };
}

export function updateProvider(
  doc: FileSettings,
  id: string,
  change: (provider: ProviderConfig) => ProviderConfig,
): FileSettings {
  if (!doc.providers.some((p) => p.id === id)) return doc;
  return { ...doc, providers: doc.providers.map((p) => (p.id === id ? change(p) : p)) };
}

/** A header or parameter row is addressed by its id, or "idx-" and its position when it has none. */
export function rowKey(row: { id?: string }, index: number): string {
  return row.id ?? `idx-${index}`;
}

type ListRow = LLMHeaderConfig | LLMParameterConfig;

export function updateRow<T extends ListRow>(rows: readonly T[] | undefined, key: string, patch: Partial<T>): T[] {
  return (rows ?? []).map((row, index) => (rowKey(row, index) === key ? { ...row, ...patch } : row));
}

export function removeRow<T extends ListRow>(rows: readonly T[] | undefined, key: string): T[] {
  return (rows ?? []).filter((row, index) => rowKey(row, index) !== key);
}

export function newHeader(): LLMHeaderConfig {
  return { id: newRowId('hdr-'), name: '', value: '', secret: true };
}

export function newParameter(): LLMParameterConfig {
  return { id: newRowId('param-'), name: '', value: '', type: 'string' };
}

/** The work model after a discovery: kept when the catalog offers it, else the catalog's first. */
export function modelAfterDiscovery(current: string, catalog: readonly string[]): string {
  if (catalog.length === 0 || catalog.includes(current)) return current;
  return catalog[0];
}

export function applyDiscovery(doc: FileSettings, providerId: string, catalog: string[], at: string): FileSettings {
  return updateProvider(doc, providerId, (p) => ({
    ...p,
    models: catalog,
    modelsAt: at,
    model: modelAfterDiscovery(p.model, catalog),
  }));
}

export function discoveryBanner(count: number): string {
  return `Connected — found ${count} model${count === 1 ? '' : 's'}.`;
}
