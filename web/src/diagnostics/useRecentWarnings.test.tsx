import { act, renderHook } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import type { DebugClient, LogEntry } from '../api';
import { useRecentWarnings } from './useRecentWarnings';

const entry = (id: string, level: LogEntry['level']): LogEntry => ({ id, ts: 0, level, src: 'backend', msg: id });

function fakeStream() {
  let onEntry: (entry: LogEntry) => void = () => {};
  let onHistory: (entries: LogEntry[]) => void = () => {};
  const unsubscribe = vi.fn();
  const client: Pick<DebugClient, 'streamLogs'> = {
    streamLogs: (entryCb, historyCb) => {
      onEntry = entryCb;
      onHistory = historyCb ?? (() => {});
      return unsubscribe;
    },
  };
  return {
    client,
    unsubscribe,
    entry: (e: LogEntry) => act(() => onEntry(e)),
    history: (es: LogEntry[]) => act(() => onHistory(es)),
  };
}

const ids = (list: LogEntry[]) => list.map((e) => e.id);

describe('useRecentWarnings', () => {
  it('keeps the newest warnings of the history, then live ones, and a new history replaces them', () => {
    const stream = fakeStream();
    const { result, unmount } = renderHook(() => useRecentWarnings(stream.client));
    const history = [
      ...Array.from({ length: 10 }, (_, i) => entry(`w${i}`, 'warn')),
      ...Array.from({ length: 5 }, (_, i) => entry(`e${i}`, 'error')),
    ];
    stream.history(history);
    expect(ids(result.current)).toEqual(['w4', 'w5', 'w6', 'w7', 'w8', 'w9']);
    stream.entry(entry('live-error', 'error'));
    stream.entry(entry('live', 'warn'));
    expect(ids(result.current)).toEqual(['w5', 'w6', 'w7', 'w8', 'w9', 'live']);
    stream.history([entry('after-reconnect', 'warn'), entry('info', 'info')]);
    expect(ids(result.current)).toEqual(['after-reconnect']);
    unmount();
    expect(stream.unsubscribe).toHaveBeenCalledTimes(1);
  });

  it('leaves the old stream when the client changes', () => {
    const first = fakeStream();
    const second = fakeStream();
    const { rerender } = renderHook(({ client }) => useRecentWarnings(client, 2), {
      initialProps: { client: first.client },
    });
    rerender({ client: second.client });
    expect(first.unsubscribe).toHaveBeenCalledTimes(1);
    expect(second.unsubscribe).not.toHaveBeenCalled();
  });
});
