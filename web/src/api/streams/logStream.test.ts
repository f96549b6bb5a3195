import { describe, expect, it } from 'vitest';
import { createTestContext } from '../testing/recordingFetch';
import type { LogEntry } from '../types/logs';
import { openLogStream } from './logStream';

class FakeEventSource extends EventTarget {
  static last: FakeEventSource;
  onerror: (() => void) | null = null;
  closed = false;
  constructor(readonly url: string) {
    super();
    FakeEventSource.last = this;
  }
  close() {
    this.closed = true;
  }
  emit(type: string, data: string) {
    this.dispatchEvent(new MessageEvent(type, { data }));
  }
}

const entry: LogEntry = { id: 'e1', ts: 1, level: 'warn', src: 'backend', msg: 'slow' };

describe('log stream', () => {
  it('hands history and records on, again after a reconnection, and closes with its end-function', () => {
    const { ctx } = createTestContext([], { EventSource: FakeEventSource as unknown as typeof EventSource });
    const histories: LogEntry[][] = [];
    const entries: LogEntry[] = [];
    const end = openLogStream(
      ctx,
      (e) => entries.push(e),
      (h) => histories.push(h),
    );
    const source = FakeEventSource.last;
    expect(source.url).toBe('http://engine.test/api/logs/stream');

    source.emit('history', JSON.stringify([entry]));
    source.emit('log', JSON.stringify(entry));
    source.emit('log', '{broken');
    source.onerror?.();
    source.emit('history', '[]');
    expect(histories).toEqual([[entry], []]);
    expect(entries).toEqual([entry]);

    end();
    expect(source.closed).toBe(true);
  });

  it('works without a history callback', () => {
    const { ctx } = createTestContext([], { EventSource: FakeEventSource as unknown as typeof EventSource });
    const entries: LogEntry[] = [];
    openLogStream(ctx, (e) => entries.push(e));
    FakeEventSource.last.emit('history', JSON.stringify([entry]));
    expect(entries).toEqual([]);
  });
});
