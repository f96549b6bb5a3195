import { describe, expect, it, vi } from 'vitest';
import { createTestContext } from '../testing/recordingFetch';
import type { StreamEvent } from './events';
import { createLiveSocket } from './liveSocket';

class FakeWebSocket {
  static opened: FakeWebSocket[] = [];
  onmessage: ((message: MessageEvent) => void) | null = null;
  onclose: (() => void) | null = null;
  closed = false;
  send = vi.fn();
  constructor(readonly url: string) {
    FakeWebSocket.opened.push(this);
  }
  close() {
    this.closed = true;
  }
  emit(data: unknown) {
    this.onmessage?.(new MessageEvent('message', { data: typeof data === 'string' ? data : JSON.stringify(data) }));
  }
}

function liveSocket() {
  FakeWebSocket.opened = [];
  const { ctx } = createTestContext([], { WebSocket: FakeWebSocket as unknown as typeof WebSocket });
  return createLiveSocket(ctx);
}

const state: StreamEvent = { kind: 'shutdown', shutdown: true };

describe('live socket', () => {
  it('shares one socket among subscribers, in subscription order, and never sends', () => {
    const live = liveSocket();
    const got: string[] = [];
    live.subscribe(() => got.push('a'));
    live.subscribe(() => got.push('b'));
    expect(FakeWebSocket.opened.map((s) => s.url)).toEqual(['ws://engine.test/ws']);
    const [socket] = FakeWebSocket.opened;
    socket.emit(state);
    socket.emit('not json');
    socket.emit({ kind: 'state', state: { state: 'ready', personaId: 'p', workspaceId: 'ws' } });
    expect(got).toEqual(['a', 'b', 'a', 'b']);
    expect(socket.send).not.toHaveBeenCalled();
  });

  it('adds a callback once; its first removal removes it', () => {
    const live = liveSocket();
    const seen: StreamEvent[] = [];
    const onEvent = (e: StreamEvent) => seen.push(e);
    const first = live.subscribe(onEvent);
    const second = live.subscribe(onEvent);
    const keep = live.subscribe(() => {});
    FakeWebSocket.opened[0].emit(state);
    expect(seen).toEqual([state]);
    first();
    FakeWebSocket.opened[0].emit(state);
    expect(seen).toHaveLength(1);
    second();
    expect(FakeWebSocket.opened[0].closed).toBe(false);
    keep();
    expect(FakeWebSocket.opened[0].closed).toBe(true);
  });

  it('keeps delivering to the others when one subscriber throws', () => {
    const live = liveSocket();
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    const seen: StreamEvent[] = [];
    live.subscribe(() => {
      throw new Error('view broke');
    });
    live.subscribe((e) => seen.push(e));
    FakeWebSocket.opened[0].emit(state);
    expect(seen).toEqual([state]);
    expect(logged).toHaveBeenCalledOnce();
  });

  it('does not reopen a socket the engine closed until all subscribers left', () => {
    const live = liveSocket();
    const seen: StreamEvent[] = [];
    const a = live.subscribe((e) => seen.push(e));
    const old = FakeWebSocket.opened[0];
    old.onclose?.();
    const b = live.subscribe((e) => seen.push(e));
    expect(FakeWebSocket.opened).toHaveLength(1);
    a();
    b();
    live.subscribe((e) => seen.push(e));
    expect(FakeWebSocket.opened).toHaveLength(2);
    // A late frame of the forgotten socket reaches nobody.
    old.emit(state);
    expect(seen).toEqual([]);
    FakeWebSocket.opened[1].emit(state);
    expect(seen).toEqual([state]);
  });

  it('gives each client its own socket', () => {
    const one = liveSocket();
    const { ctx } = createTestContext([], {
      WebSocket: FakeWebSocket as unknown as typeof WebSocket,
      base: 'https://other.test',
    });
    const two = createLiveSocket(ctx);
    const seenOne: StreamEvent[] = [];
    one.subscribe((e) => seenOne.push(e));
    two.subscribe(() => {});
    expect(FakeWebSocket.opened.map((s) => s.url)).toEqual(['ws://engine.test/ws', 'wss://other.test/ws']);
    FakeWebSocket.opened[1].emit(state);
    expect(seenOne).toEqual([]);
  });
});
