// Edits of the web-search block: adding and removing a backend.
import type { WebSearchConfig, WebSearchProvider } from '../../api';

export const EMPTY_WEB_SEARCH: WebSearchConfig = { providers: [] };

export function newWebSearchId(): string {
  let out = '';
  while (out.length < 6) out += Math.floor(Math.random() * 36).toString(36);
  return `ws-new-${out}`;
}

export interface NewWebSearchProvider {
  type: string;
  baseUrl: string;
  key: string;
}

/** The block with the new provider appended; the block unchanged for a blank base URL. */
export function addWebSearchProvider(
  block: WebSearchConfig,
  input: NewWebSearchProvider,
  id: string = newWebSearchId(),
): WebSearchConfig {
  const baseUrl = input.baseUrl.trim();
  if (baseUrl === '') return block;
  const key = input.key.trim();
  const provider: WebSearchProvider = { id, type: input.type, baseUrl };
  if (input.type === 'tavily' && key !== '') provider.token = key;
  return {
    ...block,
    providers: [...block.providers, provider],
    activeProviderId: block.activeProviderId || id,
  };
}

export function removeWebSearchProvider(block: WebSearchConfig, id: string): WebSearchConfig {
  const providers = block.providers.filter((p) => p.id !== id);
  const next: WebSearchConfig = { ...block, providers };
  if (block.activeProviderId === id) {
    if (providers.length > 0) next.activeProviderId = providers[0].id;
    else delete next.activeProviderId;
  }
  if (block.fallbackProviderId === id) delete next.fallbackProviderId;
  return next;
}
