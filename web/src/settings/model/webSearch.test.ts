import { describe, expect, it } from 'vitest';
import type { WebSearchConfig } from '../../api';
import { addWebSearchProvider, newWebSearchId, removeWebSearchProvider } from './webSearch';

const block = (ids: string[], extra: Partial<WebSearchConfig> = {}): WebSearchConfig => ({
  providers: ids.map((id) => ({ id, type: 'searxng', baseUrl: `http://${id}` })),
  maxResults: 7,
  ...extra,
});

describe('adding a web-search provider', () => {
  it('gives new ids "ws-new-" and six characters', () => {
    expect(newWebSearchId()).toMatch(/^ws-new-[0-9a-z]{6}$/);
  });

  it('makes the first provider active and keeps an active one', () => {
    const first = addWebSearchProvider(block([]), { type: 'searxng', baseUrl: ' http://s ', key: 'ignored' }, 'a');
    expect(first).toEqual({
      providers: [{ id: 'a', type: 'searxng', baseUrl: 'http://s' }],
      maxResults: 7,
      activeProviderId: 'a',
    });
    const second = addWebSearchProvider(first, { type: 'tavily', baseUrl: 'https://t', key: ' tv-key ' }, 'b');
    expect(second.activeProviderId).toBe('a');
    expect(second.providers[1]).toEqual({ id: 'b', type: 'tavily', baseUrl: 'https://t', token: 'tv-key' });
  });

  it('does nothing for a blank base URL', () => {
    const before = block(['a']);
    expect(addWebSearchProvider(before, { type: 'searxng', baseUrl: '  ', key: '' })).toBe(before);
  });
});

describe('removing a web-search provider', () => {
  it.each([
    ['the active one: the next remaining becomes active', ['a', 'b', 'c'], 'a', 'b'],
    ['another one: the active stays', ['a', 'b'], 'b', 'a'],
    ['the only one: none is active', ['a'], 'a', undefined],
  ])('%s', (_case, ids, removed, active) => {
    const next = removeWebSearchProvider(block(ids, { activeProviderId: 'a' }), removed);
    expect(next.providers.map((p) => p.id)).toEqual(ids.filter((id) => id !== removed));
    expect(next.activeProviderId).toBe(active);
    expect(next.maxResults).toBe(7);
  });

  it('clears the fallback when it is removed', () => {
    const next = removeWebSearchProvider(block(['a', 'b'], { activeProviderId: 'a', fallbackProviderId: 'b' }), 'b');
    expect(next).not.toHaveProperty('fallbackProviderId');
    expect(next.activeProviderId).toBe('a');
  });
});
