// The one live socket of a client. BridgeClient creates it once per client
// (`const live = createLiveSocket(ctx)`) and its `subscribe` is `live.subscribe`.

import { bridgeWebSocketUrl } from '../core/address';
import type { RequestContext } from '../core/request';
import type { StreamEvent } from './events';

export type StreamEventHandler = (event: StreamEvent) => void;

export interface LiveSocket {
  /** Adds a subscriber (once, however often it is added); the returned function removes it. */
  subscribe(onEvent: StreamEventHandler): () => void;
}

/**
 * Opens the socket with the first subscriber and closes it with the last. Its
 * closing and errors are not watched: a socket the engine closed stays shared,
 * silent, until every subscriber has left. The client never sends on it.
 */
export function createLiveSocket(ctx: RequestContext): LiveSocket {
  let ws: WebSocket | null = null;
  const wsSubs = new Set<StreamEventHandler>();

  const open = () => {
    const socket = new ctx.WebSocket(bridgeWebSocketUrl(ctx.base));
    socket.onmessage = (message: MessageEvent) => {
      if (socket !== ws || typeof message.data !== 'string') return;
      let event: StreamEvent;
      try {
        event = JSON.parse(message.data) as StreamEvent;
      } catch {
        return;
      }
      for (const sub of [...wsSubs]) {
        try {
          sub(event);
        } catch (err) {
          // One failing view must not cut the others off the engine's events.
          console.error('live socket subscriber failed:', err);
        }
      }
    };
    return socket;
  };

  return {
    subscribe(onEvent) {
      wsSubs.add(onEvent);
      if (!ws) ws = open();
      return () => {
        if (!wsSubs.delete(onEvent) || wsSubs.size > 0 || !ws) return;
        ws.close();
        ws = null;
      };
    },
  };
}
