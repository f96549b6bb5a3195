// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { LogEntry } from '../../api';
import { initDebugLogger, type DebugLoggerHandle } from './debugLogger';
import { formatArgs } from './formatArgs';

let handle: DebugLoggerHandle | undefined;
let postLogs: ReturnType<typeof vi.fn<(entries: LogEntry[]) => Promise<void>>>;
const quiet = () => {};

beforeEach(() => {
  vi.useFakeTimers();
  // The browser console under the capture; kept silent here.
  for (const method of ['log', 'info', 'warn', 'error', 'debug'] as const)
    vi.spyOn(console, method).mockImplementation(quiet);
  postLogs = vi.fn(() => Promise.resolve());
});

afterEach(() => {
  handle?.stop();
  handle = undefined;
  vi.restoreAllMocks();
  vi.useRealTimers();
});

const start = () => (handle = initDebugLogger({ postLogs }));

describe('initDebugLogger', () => {
  it('forwards a burst in batches of 50, the rest at the next tick', () => {
    start();
    for (let i = 0; i < 120; i++) console.log('line', i);
    expect(postLogs.mock.calls.map(([batch]) => batch.length)).toEqual([50, 50]);
    vi.advanceTimersByTime(250);
    expect(postLogs.mock.calls.map(([batch]) => batch.length)).toEqual([50, 50, 20]);
    vi.advanceTimersByTime(1000);
    expect(postLogs).toHaveBeenCalledTimes(3);
  });

  it('records levels, ids and text, and calls the saved console with the same arguments', () => {
    const saved = console.warn;
    const logger = start();
    console.info('a', { a: 1 });
    console.warn('w');
    console.debug('d');
    expect(logger.buffer.map((e) => [e.level, e.msg, e.src, e.count])).toEqual([
      ['info', 'a {"a":1}', 'frontend', undefined],
      ['warn', 'w', 'frontend', undefined],
      ['debug', 'd', 'frontend', undefined],
    ]);
    expect(logger.buffer.map((e) => e.id)).toEqual([
      expect.stringMatching(/^fe-1-[0-9a-z]{1,6}$/),
      expect.stringMatching(/^fe-2-/),
      expect.stringMatching(/^fe-3-/),
    ]);
    expect(saved).toHaveBeenCalledWith('w');
  });

  it('keeps the newest 2,000 entries', () => {
    const logger = start();
    for (let i = 0; i < 2500; i++) console.log(`n${i}`);
    expect(logger.buffer).toHaveLength(2000);
    expect(logger.buffer[0].msg).toBe('n500');
    expect(logger.buffer[1999].msg).toBe('n2499');
  });

  it('stops once: last flush, console restored, nothing recorded afterwards', () => {
    const original = console.log;
    const logger = start();
    const seen = vi.fn();
    logger.subscribe(seen);
    console.log('before');
    logger.stop();
    logger.stop();
    expect(postLogs).toHaveBeenCalledTimes(1);
    expect(console.log).toBe(original);
    console.log('after');
    window.dispatchEvent(new ErrorEvent('error', { message: 'late' }));
    vi.advanceTimersByTime(1000);
    expect(logger.buffer.map((e) => e.msg)).toEqual(['before']);
    expect(seen).toHaveBeenCalledTimes(1);
    expect(postLogs).toHaveBeenCalledTimes(1);
    // A new start has its own buffer and sequence.
    const next = start();
    console.log('again');
    expect(next.buffer.map((e) => e.id)).toEqual([expect.stringMatching(/^fe-1-/)]);
  });

  it('records window errors and unhandled rejections', () => {
    const logger = start();
    const thrown = new Error('boom');
    thrown.stack = 'Error: boom\n    at f (app.js:1:2)';
    window.dispatchEvent(
      new ErrorEvent('error', {
        message: 'Uncaught Error: boom',
        error: thrown,
        filename: 'app.js',
        lineno: 3,
        colno: 7,
      }),
    );
    window.dispatchEvent(new ErrorEvent('error'));
    const rejection = (reason: unknown) => {
      const event = new Event('unhandledrejection') as PromiseRejectionEvent;
      Object.defineProperty(event, 'reason', { value: reason });
      window.dispatchEvent(event);
    };
    const plain = new TypeError('bad');
    plain.stack = '';
    rejection(plain);
    rejection(42);
    expect(logger.buffer.map((e) => [e.level, e.msg])).toEqual([
      ['error', 'Uncaught Error: boom\nError: boom\n    at f (app.js:1:2)\n@ app.js:3:7'],
      ['error', 'global error'],
      ['error', 'Unhandled promise rejection: TypeError: bad'],
      ['error', 'Unhandled promise rejection: 42'],
    ]);
  });

  it('records nothing of its own: a logging subscriber, a failing one and a logging transport', async () => {
    postLogs.mockImplementation(() => {
      console.error('postLogs failed');
      return Promise.reject(new Error('down'));
    });
    const logger = start();
    logger.subscribe(() => console.warn('seen'));
    logger.subscribe(() => {
      throw new Error('subscriber broke');
    });
    const later = vi.fn();
    logger.subscribe(later);
    console.log('one');
    vi.advanceTimersByTime(250);
    await Promise.resolve();
    console.log('two');
    expect(logger.buffer.map((e) => e.msg)).toEqual(['one', 'two']);
    expect(later).toHaveBeenCalledTimes(2);
  });
});

describe('formatArgs', () => {
  const selfRef: Record<string, unknown> = { a: 1 };
  selfRef.self = selfRef;
  const withStack = new Error('e1');
  withStack.stack = 'Error: e1\n  at x';
  const noStack = new RangeError('e2');
  noStack.stack = undefined;
  it.each<[string, unknown[], string]>([
    ['nothing', [], ''],
    ['a string and an object', ['x', { a: 1 }], 'x {"a":1}'],
    ['an error with a stack', [withStack], 'Error: e1\n  at x'],
    ['an error without one', [noStack], 'RangeError: e2'],
    ['a self-referencing object', [selfRef], '[object Object]'],
    ['other values', [1, null, undefined, true], '1 null undefined true'],
    ['an array', [[1, 'b']], '[1,"b"]'],
  ])('%s', (_name, args, text) => {
    expect(formatArgs(args)).toBe(text);
  });
});
