// The request context of one client: address, injected platform pieces and the
// token provider of the learned-profile operations.

import { BRIDGE_BASE } from './address';
import type { RequestContext } from './request';

/** Gives the current sign-in token, or null. */
export type TokenProvider = () => Promise<string | null>;

export interface HttpBridgeClientOptions {
  /** Overrides BRIDGE_BASE (tests). */
  base?: string;
  fetch?: typeof fetch;
  WebSocket?: typeof WebSocket;
  EventSource?: typeof EventSource;
}

export interface ClientContext extends RequestContext {
  setTokenProvider(p: TokenProvider | null): void;
}

export function createRequestContext(options: HttpBridgeClientOptions = {}): ClientContext {
  const base = options.base ?? BRIDGE_BASE;
  // The global fetch must be called unbound from an object, hence the wrapper.
  const send: typeof fetch = options.fetch ?? ((input, init) => globalThis.fetch(input, init));
  let tokenProvider: TokenProvider | null = null;

  return {
    base,
    fetch: send,
    platformFetch: options.fetch === undefined,
    WebSocket: options.WebSocket ?? globalThis.WebSocket,
    EventSource: options.EventSource ?? globalThis.EventSource,
    setTokenProvider(p) {
      tokenProvider = p;
    },
    async authedFetch(path, init = {}) {
      const headers = new Headers(init.headers);
      if (init.body !== undefined && init.body !== null && !headers.has('Content-Type')) {
        headers.set('Content-Type', 'application/json');
      }
      const provider = tokenProvider;
      if (provider) {
        try {
          const token = await provider();
          if (token) headers.set('Authorization', `Bearer ${token}`);
        } catch {
          // Without a token the engine answers as for a signed-out user.
        }
      }
      return send(base + path, { ...init, headers });
    },
  };
}
