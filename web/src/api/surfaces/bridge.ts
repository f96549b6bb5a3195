// Engine core: state, shutdown, the persona switch and the live socket; the operations only later
// views call are in bridgeLater.ts.

import { requestJSON, requestVoid, sendRaw, type RequestContext } from '../core/request';
import type { StreamEvent } from '../streams/events';
import { createLiveSocket } from '../streams/liveSocket';
import { StateResponseSchema, type StateResponse } from '../types/state';
import type { BridgeLaterClient } from './bridgeLater';

/** What the first screen asks of the engine core. */
interface BridgeFirstClient {
  getState(): Promise<StateResponse>;
  shutdown(): Promise<void>;
  setPersona(personaId: string): Promise<void>;
  subscribe(onEvent: (event: StreamEvent) => void): () => void;
}

export interface BridgeClient extends BridgeFirstClient, BridgeLaterClient {}

export function createBridgeClient(ctx: RequestContext): BridgeFirstClient {
  const live = createLiveSocket(ctx);
  return {
    getState() {
      return requestJSON(ctx, { path: '/api/state', label: 'state', rule: 'status' }, StateResponseSchema);
    },

    async shutdown() {
      // The engine may stop before it answers properly; the answer says nothing useful.
      await sendRaw(ctx, { method: 'POST', path: '/api/shutdown', label: 'shutdown', rule: 'status' });
    },

    setPersona(personaId) {
      return requestVoid(ctx, {
        method: 'POST',
        path: '/api/persona',
        json: { personaId },
        label: 'switch persona',
        rule: 'message',
      });
    },

    subscribe(onEvent) {
      return live.subscribe(onEvent);
    },
  };
}
