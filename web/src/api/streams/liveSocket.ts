// The one live socket of a client. BridgeClient creates it once per client
// (`const live = createLiveSocket(ctx)`) and its `subscribe` is `live.subscribe`.

import { bridgeWebSocketUrl } from '../core/address';
import type { RequestContext } from '../core/request';
import { checkedOrDropped, parsedOrDropped } from './checkEvent';
import { streamEventSchemas } from './liveSchemas';
import type { StreamEvent } from './events';

export type StreamEventHandler = (event: StreamEvent) => void;

export interface LiveSocket {
  /** Adds a subscriber (once, however often it is added); the returned function removes it. */
  subscribe(onEvent: StreamEventHandler): () => void;
}

/**
 * One frame as its kind's schema reads it; nothing for a frame that is not JSON (past the client's
 * limits of depth and string length: with a console warning) or names no kind
 * of this interface (no one here would act on it), and a frame of a known kind in a wrong shape
 * is dropped with a console warning.
 */
function streamEvent(text: string): StreamEvent | undefined {
  const parsed = parsedOrDropped(text, 'live socket: frame');
  if (!parsed) return undefined;
  const data = parsed.value;
  const kind = (data as { kind?: unknown } | null)?.kind;
  if (typeof kind !== 'string' || !Object.hasOwn(streamEventSchemas, kind)) return undefined;
  const schema = streamEventSchemas[kind as keyof typeof streamEventSchemas];
  return checkedOrDropped(schema, data, `live socket: invalid ${kind} event`);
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
      const event = streamEvent(message.data);
      if (!event) return;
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
