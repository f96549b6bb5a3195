import { describe, expect, it } from 'vitest';
import type { FileSettings, LLMHeaderConfig, ProviderConfig } from '../../api';
import { inferProviderType, PROVIDER_PRESETS, PROVIDER_TYPE_OPTIONS } from './providerPresets';
import {
  addProvider,
  applyDiscovery,
  applyProviderTypeDefaults,
  deleteActiveProvider,
  discoveryBanner,
  probeFromProvider,
  removeRow,
  updateRow,
} from './providers';

const row = (over: Partial<ProviderConfig> = {}): ProviderConfig => ({ id: 'prov-1', baseUrl: '', model: '', ...over });

describe('provider presets', () => {
  it('offers the 21 types, ending with the OpenAI-compatible catch-all', () => {
    expect(PROVIDER_TYPE_OPTIONS).toHaveLength(21);
    expect(PROVIDER_TYPE_OPTIONS[0]).toEqual({ value: 'openai', label: 'OpenAI' });
    expect(PROVIDER_PRESETS.at(-1)).toMatchObject({
      id: 'openai-compatible',
      defaultName: 'OpenAI-compatible provider',
    });
  });

  it('infers from each preset its own type', () => {
    for (const preset of PROVIDER_PRESETS.filter((p) => p.baseUrl)) {
      expect(inferProviderType(preset.baseUrl!), preset.id).toBe(preset.id);
    }
  });

  it.each([
    ['https://API.OpenAI.com/v1', 'openai'],
    ['https://my-res.openai.azure.com/openai/deployments/x', 'azure-openai'],
    ['https://my-res.cognitiveservices.azure.com/openai/v1', 'azure-openai'],
    ['https://us-central1-aiplatform.googleapis.com', 'gemini'],
    ['https://open.bigmodel.cn/api/paas/v4', 'zai'],
    ['https://api.x.ai/v1', 'xai'],
    ['https://api.cohere.com/compatibility/v1', 'cohere'],
    ['https://dashscope.aliyuncs.com/compatible-mode/v1', 'qwen'],
    ['https://api.moonshot.cn/v1', 'moonshot'],
    ['http://127.0.0.1:11434/v1', 'openai-compatible'],
    ['https://llm.example.org/v1', 'openai-compatible'],
    ['', 'openai-compatible'],
  ])('infers %s as %s', (url, type) => {
    expect(inferProviderType(url)).toBe(type);
  });
});

describe('applyProviderTypeDefaults', () => {
  it('fills a new row switched to Mistral', () => {
    const next = applyProviderTypeDefaults(row({ name: 'New provider' }), 'mistral');
    expect(next).toMatchObject({
      providerType: 'mistral',
      name: 'Mistral AI',
      baseUrl: 'https://api.mistral.ai/v1',
      model: 'mistral-large-latest',
      customHeaders: [],
      parameters: [],
    });
  });

  it.each<[string, Partial<ProviderConfig>, string, Partial<ProviderConfig>]>([
    [
      'a row with a URL keeps it and its name',
      { name: 'Mine', baseUrl: 'https://proxy.local/v1' },
      'mistral',
      { name: 'Mine', baseUrl: 'https://proxy.local/v1', model: 'mistral-large-latest' },
    ],
    [
      'a named row with a model keeps both',
      { name: 'Mine', model: 'x' },
      'groq',
      { name: 'Mine', model: 'x', baseUrl: 'https://api.groq.com/openai/v1' },
    ],
    [
      'a row without a name takes the default name',
      { baseUrl: 'https://a/v1' },
      'gemini',
      { name: 'Gemini', apiVersion: 'v1beta' },
    ],
    [
      'Azure sets only the key header',
      { name: 'New provider' },
      'azure-openai',
      { name: 'Azure OpenAI', baseUrl: '', model: '', apiKeyHeader: 'api-key' },
    ],
    ['a set key header stays', { apiKeyHeader: 'x-key' }, 'azure-openai', { apiKeyHeader: 'x-key' }],
  ])('%s', (_case, over, type, expected) => {
    expect(applyProviderTypeDefaults(row(over), type)).toMatchObject(expected);
  });
});

describe('provider table', () => {
  const doc: FileSettings = { providers: [row({ id: 'a' }), row({ id: 'b' })], activeProviderId: 'b' };

  it('adds an empty OpenAI-compatible row and makes it active', () => {
    const next = addProvider(doc);
    const added = next.providers[2];
    expect(added.id).toMatch(/^prov-.{8}$/);
    expect(added).toMatchObject({
      providerType: 'openai-compatible',
      name: 'New provider',
      baseUrl: '',
      apiKey: '',
      model: '',
    });
    expect(next.activeProviderId).toBe(added.id);
  });

  it('deletes the active row and activates the first remaining, but never the last one', () => {
    const next = deleteActiveProvider(doc);
    expect(next.providers.map((p) => p.id)).toEqual(['a']);
    expect(next.activeProviderId).toBe('a');
    expect(deleteActiveProvider(next)).toBe(next);
  });

  it('addresses rows without id by position', () => {
    const headers: LLMHeaderConfig[] = [{ name: 'a' }, { id: 'hdr-x', name: 'b' }, { name: 'c' }];
    expect(updateRow(headers, 'idx-2', { value: 'v' })).toEqual([
      { name: 'a' },
      { id: 'hdr-x', name: 'b' },
      { name: 'c', value: 'v' },
    ]);
    expect(removeRow(headers, 'hdr-x').map((h) => h.name)).toEqual(['a', 'c']);
  });

  it('probes with the row id so a masked key can be replaced by the stored one', () => {
    expect(probeFromProvider(row({ apiKey: '••••', baseUrl: 'u', models: ['m'] }))).toMatchObject({
      id: 'prov-1',
      apiKey: '••••',
      baseUrl: 'u',
    });
    expect(probeFromProvider(row())).not.toHaveProperty('models');
  });
});

describe('discovery', () => {
  const doc: FileSettings = {
    providers: [row({ id: 'a', model: 'gpt-x', models: ['old'] }), row({ id: 'b', model: 'keep' })],
  };

  it.each([
    [['m1', 'gpt-x'], 'gpt-x'],
    [['m1', 'm2'], 'm1'],
    [[], 'gpt-x'],
  ])('catalog %j leaves the model %s', (catalog, model) => {
    const next = applyDiscovery(doc, 'a', catalog, 'T');
    expect(next.providers[0]).toMatchObject({ models: catalog, modelsAt: 'T', model });
    expect(next.providers[1]).toBe(doc.providers[1]);
  });

  it.each([
    [1, 'Connected — found 1 model.'],
    [3, 'Connected — found 3 models.'],
    [0, 'Connected — found 0 models.'],
  ])('banner for %i', (n, text) => {
    expect(discoveryBanner(n)).toBe(text);
  });
});
