// Where the engine is. Worked out once when the client module loads.

export const DEFAULT_SIDECAR_URL = 'http://127.0.0.1:7878';
export const BRIDGE_GLOBAL = '__ORVIA_BRIDGE__';
/** Host under which the shell serves the program's own pages (orvia://app/…). */
export const SHELL_ASSET_HOST = 'app';

/** The page location as the address rules see it; empty strings when the page has none. */
export interface BridgeLocation {
  protocol: string;
  host: string;
}

export interface BridgeBaseContext {
  location?: BridgeLocation;
  injected?: unknown;
}

export function readInjectedBase(): string | undefined {
  const value = (globalThis as Record<string, unknown>)[BRIDGE_GLOBAL];
  return typeof value === 'string' ? value : undefined;
}

export function safeLocation(): BridgeLocation {
  const loc = (globalThis as { location?: { protocol?: unknown; host?: unknown } }).location;
  return {
    protocol: typeof loc?.protocol === 'string' ? loc.protocol : '',
    host: typeof loc?.host === 'string' ? loc.host : '',
  };
}

/**
 * The program's own pages would get the asset store's index page for every JSON
 * request, so they must talk to the engine by its absolute address.
 */
export function isShellAssetOrigin(location: BridgeLocation): boolean {
  if (location.protocol !== 'http:' && location.protocol !== 'https:') return true;
  return location.host === SHELL_ASSET_HOST;
}

export function resolveBridgeBase(ctx: BridgeBaseContext = {}): string {
  const injected = 'injected' in ctx ? ctx.injected : readInjectedBase();
  if (typeof injected === 'string' && injected !== '') return injected.replace(/\/+$/, '');
  const location = ctx.location ?? safeLocation();
  if (isShellAssetOrigin(location)) return DEFAULT_SIDECAR_URL;
  // Relative paths: the page is served by the engine itself.
  return '';
}

export const BRIDGE_BASE: string = resolveBridgeBase();

export function bridgeWebSocketUrl(base: string, location: BridgeLocation = safeLocation()): string {
  if (base !== '') {
    const scheme = base.startsWith('https://') ? 'wss' : 'ws';
    return `${scheme}://${base.replace(/^https?:\/\//, '')}/ws`;
  }
  const scheme = location.protocol === 'https:' ? 'wss' : 'ws';
  return `${scheme}://${location.host}/ws`;
}
