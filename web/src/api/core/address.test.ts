import { describe, expect, it } from 'vitest';
import { bridgeWebSocketUrl, DEFAULT_SIDECAR_URL, isShellAssetOrigin, resolveBridgeBase } from './address';

const engine = { protocol: 'http:', host: '127.0.0.1:7878' };

describe('resolveBridgeBase', () => {
  it.each([
    [
      'an injected base loses its trailing slashes',
      { injected: 'http://127.0.0.1:7979///', location: engine },
      'http://127.0.0.1:7979',
    ],
    ['an empty injection is ignored', { injected: '', location: engine }, ''],
    [
      'a non-string injection is ignored',
      { injected: 7979, location: { protocol: 'file:', host: '' } },
      DEFAULT_SIDECAR_URL,
    ],
    ['a file: page uses the engine address', { location: { protocol: 'file:', host: '' } }, DEFAULT_SIDECAR_URL],
    [
      'a page without a location uses the engine address',
      { location: { protocol: '', host: '' } },
      DEFAULT_SIDECAR_URL,
    ],
    [
      "the shell's own pages use the engine address",
      { location: { protocol: 'orvia:', host: 'app' } },
      DEFAULT_SIDECAR_URL,
    ],
    [
      'the asset host over http uses the engine address',
      { location: { protocol: 'http:', host: 'app' } },
      DEFAULT_SIDECAR_URL,
    ],
    ['a page served by the engine uses relative paths', { location: engine }, ''],
    ['an https page elsewhere uses relative paths', { location: { protocol: 'https:', host: 'example.test' } }, ''],
  ])('%s', (_name, ctx, expected) => {
    expect(resolveBridgeBase({ injected: undefined, ...ctx })).toBe(expected);
  });

  it('reads the page global when no injection is given', () => {
    const global = globalThis as Record<string, unknown>;
    global.__ORVIA_BRIDGE__ = 'http://127.0.0.1:7979/';
    try {
      expect(resolveBridgeBase({ location: engine })).toBe('http://127.0.0.1:7979');
    } finally {
      delete global.__ORVIA_BRIDGE__;
    }
  });

  it('counts every protocol but http and https as the asset origin', () => {
    expect(isShellAssetOrigin({ protocol: 'orvia:', host: 'anything' })).toBe(true);
    expect(isShellAssetOrigin({ protocol: 'https:', host: '127.0.0.1:7878' })).toBe(false);
  });
});

describe('bridgeWebSocketUrl', () => {
  it.each([
    ['http://127.0.0.1:7878', engine, 'ws://127.0.0.1:7878/ws'],
    ['https://engine.example:8443', engine, 'wss://engine.example:8443/ws'],
    ['', { protocol: 'https:', host: 'engine.example' }, 'wss://engine.example/ws'],
    ['', engine, 'ws://127.0.0.1:7878/ws'],
  ])('base %j gives %s', (base, location, expected) => {
    expect(bridgeWebSocketUrl(base, location)).toBe(expected);
  });
});
