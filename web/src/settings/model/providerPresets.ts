// The provider types the form offers, each with the defaults a new row takes.
import type { LLMProviderType } from '../../api';

export interface ProviderPreset {
  id: LLMProviderType;
  label: string;
  /** Absent: the user must type it (a resource-specific or self-hosted address). */
  baseUrl?: string;
  model?: string;
  apiVersion?: string;
  apiKeyHeader?: string;
  defaultName: string;
}

function preset(
  id: LLMProviderType,
  label: string,
  rest: Omit<ProviderPreset, 'id' | 'label' | 'defaultName'> & { defaultName?: string } = {},
): ProviderPreset {
  return { id, label, defaultName: label, ...rest };
}

export const PROVIDER_PRESETS: readonly ProviderPreset[] = [
  preset('openai', 'OpenAI', { baseUrl: 'https://api.openai.com/v1', model: 'gpt-4o-mini' }),
  preset('anthropic', 'Anthropic', { baseUrl: 'https://api.anthropic.com', model: 'claude-sonnet-4-6@default' }),
  preset('gemini', 'Gemini', {
    baseUrl: 'https://generativelanguage.googleapis.com',
    model: 'gemini-3-pro-preview',
    apiVersion: 'v1beta',
  }),
  preset('azure-openai', 'Azure OpenAI', { apiKeyHeader: 'api-key' }),
  preset('zai', 'Z.ai (GLM)', { baseUrl: 'https://api.z.ai/api/paas/v4', model: 'glm-4.6' }),
  preset('openrouter', 'OpenRouter', { baseUrl: 'https://openrouter.ai/api/v1', model: 'openai/gpt-5.4' }),
  preset('mistral', 'Mistral AI', { baseUrl: 'https://api.mistral.ai/v1', model: 'mistral-large-latest' }),
  preset('deepseek', 'DeepSeek', { baseUrl: 'https://api.deepseek.com/v1', model: 'deepseek-v4-flash-latest' }),
  preset('xai', 'xAI (Grok)', { baseUrl: 'https://api.x.ai/v1', model: 'grok-4.6' }),
  preset('groq', 'Groq', { baseUrl: 'https://api.groq.com/openai/v1', model: 'llama-3.3-70b-versatile' }),
  preset('together', 'Together AI', {
    baseUrl: 'https://api.together.xyz/v1',
    model: 'meta-llama/Llama-3.3-70B-Instruct-Turbo',
  }),
  preset('fireworks', 'Fireworks AI', {
    baseUrl: 'https://api.fireworks.ai/inference/v1',
    model: 'accounts/fireworks/models/llama-v3p3-70b-instruct',
  }),
  preset('cerebras', 'Cerebras', { baseUrl: 'https://api.cerebras.ai/v1', model: 'llama-3.3-70b' }),
  preset('sambanova', 'SambaNova', { baseUrl: 'https://api.sambanova.ai/v1', model: 'Meta-Llama-3.3-70B-Instruct' }),
  preset('perplexity', 'Perplexity', { baseUrl: 'https://api.perplexity.ai', model: 'sonar-pro' }),
  preset('cohere', 'Cohere', { baseUrl: 'https://api.cohere.ai/compatibility/v1', model: 'command-a' }),
  preset('qwen', 'Qwen (Alibaba Cloud)', {
    baseUrl: 'https://dashscope-intl.aliyuncs.com/compatible-mode/v1',
    model: 'qwen3-max',
  }),
  preset('nvidia', 'NVIDIA NIM', {
    baseUrl: 'https://integrate.api.nvidia.com/v1',
    model: 'meta/llama-3.3-70b-instruct',
  }),
  preset('moonshot', 'Moonshot AI (Kimi)', { baseUrl: 'https://api.moonshot.ai/v1', model: 'kimi-k2-0905' }),
  preset('huggingface', 'Hugging Face', {
    baseUrl: 'https://router.huggingface.co/v1',
    model: 'meta-llama/Llama-3.3-70B-Instruct',
  }),
  preset('openai-compatible', 'OpenAI-compatible', { defaultName: 'OpenAI-compatible provider' }),
];

/** The choices of the "Provider type" selection, in order. */
export const PROVIDER_TYPE_OPTIONS: readonly { value: LLMProviderType; label: string }[] = PROVIDER_PRESETS.map(
  (p) => ({
    value: p.id,
    label: p.label,
  }),
);

export function providerPreset(type: string): ProviderPreset | undefined {
  return PROVIDER_PRESETS.find((p) => p.id === type);
}

// First match wins; tested on the lower-cased base URL.
const INFERENCE: readonly [LLMProviderType, (url: string) => boolean][] = [
  ['openai', (u) => u.includes('api.openai.com')],
  ['azure-openai', (u) => u.includes('.openai.azure.com') || /\.azure\.com[^/]*\/openai\//.test(u)],
  ['anthropic', (u) => u.includes('anthropic.com')],
  ['gemini', (u) => u.includes('generativelanguage.googleapis.com') || u.includes('aiplatform.googleapis.com')],
  ['zai', (u) => u.includes('api.z.ai') || u.includes('bigmodel.cn')],
  ['openrouter', (u) => u.includes('openrouter.ai')],
  ['mistral', (u) => u.includes('mistral.ai')],
  ['deepseek', (u) => u.includes('deepseek.com')],
  ['xai', (u) => u.includes('x.ai')],
  ['groq', (u) => u.includes('groq.com')],
  ['together', (u) => u.includes('together.xyz') || u.includes('together.ai')],
  ['fireworks', (u) => u.includes('fireworks.ai')],
  ['cerebras', (u) => u.includes('cerebras.ai')],
  ['sambanova', (u) => u.includes('sambanova.ai')],
  ['perplexity', (u) => u.includes('perplexity.ai')],
  ['cohere', (u) => u.includes('cohere.')],
  ['qwen', (u) => u.includes('dashscope')],
  ['nvidia', (u) => u.includes('api.nvidia.com')],
  ['moonshot', (u) => u.includes('moonshot.')],
  ['huggingface', (u) => u.includes('huggingface.co')],
];

export function inferProviderType(baseUrl: string): LLMProviderType {
  const url = baseUrl.toLowerCase();
  return INFERENCE.find(([, test]) => test(url))?.[0] ?? 'openai-compatible';
}
