// The transports that need no shell: the plain browser's, and one loaded on first use.
import type { UpdateTransport } from './types';

/** A plain browser: never an update, nothing stored. */
export function noopTransport(): UpdateTransport {
  const nothing = async () => {};
  return {
    background: false,
    getEnabled: async () => true,
    setEnabled: nothing,
    getToken: async () => '',
    hasToken: async () => false,
    setToken: nothing,
    clearToken: nothing,
    check: async () => null,
    downloadAndInstall: nothing,
    relaunch: nothing,
  };
}

/**
 * A transport whose code loads on its first call: the demo's, which lives with the demo engine
 * so that a real start never parses it. It checks in the background, as the demo's does.
 */
export function lazyTransport(load: () => Promise<UpdateTransport>): UpdateTransport {
  let loaded: Promise<UpdateTransport> | undefined;
  // A failed load is asked for again at the next call.
  const get = () =>
    (loaded ??= load().catch((failure: unknown) => {
      loaded = undefined;
      throw failure;
    }));
  return {
    background: true,
    getEnabled: async () => (await get()).getEnabled(),
    setEnabled: async (enabled) => (await get()).setEnabled(enabled),
    getToken: async () => (await get()).getToken(),
    hasToken: async () => (await get()).hasToken(),
    setToken: async (token) => (await get()).setToken(token),
    clearToken: async () => (await get()).clearToken(),
    check: async (headers) => (await get()).check(headers),
    downloadAndInstall: async (onProgress, headers) => (await get()).downloadAndInstall(onProgress, headers),
    relaunch: async () => (await get()).relaunch(),
  };
}
