import { renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Client, FileSettings } from '../api';
import { useDebugTools } from './useDebugTools';

// Every later chunk of the frame's areas: its first load fails and it never comes.
vi.mock('./areaLoaders', () => {
  const never = {
    load: () => Promise.reject(new Error('Failed to fetch dynamically imported module')),
    whenLoaded: () => new Promise(() => {}),
  };
  return new Proxy({}, { get: () => never });
});

const DEVELOPER_MODE = { ui: { developerMode: true } } as FileSettings;
const client = { postLogs: () => Promise.resolve() } as unknown as Client;

describe('the debug tools', () => {
  let unmount = () => {};
  afterEach(() => unmount());

  it('capture the console from the frame mount on, without waiting for a later chunk', () => {
    const hook = renderHook(() => useDebugTools(client, DEVELOPER_MODE, () => {}));
    unmount = hook.unmount;
    const logger = hook.result.current.logger;
    expect(logger).not.toBeNull();

    console.warn('cache miss');
    expect(logger?.buffer.map((entry) => [entry.level, entry.msg])).toEqual([['warn', 'cache miss']]);
  });
});
