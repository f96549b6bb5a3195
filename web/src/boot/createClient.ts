import { HttpBridgeClient, type Client } from '../api';
import { lazyArea, prefetchAreas } from '../ui';
import type { DemoUpdates } from '../updater';

// The engine surfaces only later views call: loaded once the page is idle, or at the first call
// of one of their operations.
const laterSurfaces = lazyArea(() => import('../api/laterSurfaces'));
const demoEngine = lazyArea(() => import('../fakeBridge/showcase/demoShowcaseParams'));
const demoUpdates = lazyArea(() => import('../fakeBridge/updateTransport'));

/**
 * The one engine client of the page: the demo engine when the address carries `demo` at all.
 * The demo engine and its showcase are loaded only then, so a real start never parses them.
 */
export async function createEngineClient(search: string): Promise<Client> {
  const params = new URLSearchParams(search);
  if (!params.has('demo')) {
    prefetchAreas([laterSurfaces]);
    return new HttpBridgeClient({}, laterSurfaces.load);
  }
  const { createDemoClient } = await demoEngine.load();
  return createDemoClient(params);
}

/**
 * The updater's demo transport, chosen with the client: with `demo` and `update` in the address, a
 * loader the frame hands to the updater, which loads the transport the same way on its first call;
 * null otherwise.
 */
export function chooseDemoUpdates(search: string): DemoUpdates | null {
  const params = new URLSearchParams(search);
  if (!params.has('demo') || !params.has('update')) return null;
  return () =>
    demoUpdates
      .load()
      .then((loaded) => loaded.demoTransport())
      .catch((failure: unknown) => {
        // The browser's message names the chunk's address, which is nothing to show.
        throw new Error('The demo update service could not be loaded.', { cause: failure });
      });
}
