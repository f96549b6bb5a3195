import { HttpBridgeClient, type Client } from '../api';
import { createDemoClient } from '../fakeBridge/showcase/demoShowcaseParams';

/** The one engine client of the page: the demo engine when the address carries `demo` at all. */
export function createEngineClient(search: string): Client {
  const params = new URLSearchParams(search);
  return params.has('demo') ? createDemoClient(params) : new HttpBridgeClient();
}
