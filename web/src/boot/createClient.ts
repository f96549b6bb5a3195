import { HttpBridgeClient, type Client } from '../api';
import { lazyArea } from '../ui';

const demoEngine = lazyArea(() => import('../fakeBridge/showcase/demoShowcaseParams'));
const demoUpdates = lazyArea(() => import('../fakeBridge/updateTransport'));

/**
 * The one engine client of the page: the demo engine when the address carries `demo` at all.
 * The demo engine and its showcase are loaded only then, so a real start never parses them.
 */
export async function createEngineClient(search: string): Promise<Client> {
  const params = new URLSearchParams(search);
  if (!params.has('demo')) return new HttpBridgeClient();
  const { createDemoClient } = await demoEngine.load();
  return createDemoClient(params);
}

/**
 * The updater's demo transport, loaded the same way only when the updater asks for it. Its type
 * is inferred: naming it here would close an import circle through the updater.
 */
export async function loadDemoUpdateTransport() {
  const { demoTransport } = await demoUpdates.load();
  return demoTransport();
}
