import { act, renderHook, waitFor } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import type { Client, FileSettings } from '../api';
import type { DebugLoggerHandle } from '../diagnostics';
import { useDebugTools } from './useDebugTools';

// The diagnostics area's code: its first load fails, and it comes later through another use.
const area = vi.hoisted(() => {
  const handle = { stop: () => {}, buffer: [], subscribe: () => () => {} };
  let arrive: (module: unknown) => void = () => {};
  const arrival = new Promise((resolve) => (arrive = resolve));
  const module = { initDebugLogger: () => handle };
  return {
    handle,
    arrive: () => arrive(module),
    load: () => Promise.reject(new Error('Failed to fetch dynamically imported module')),
    whenLoaded: () => arrival,
  };
});
vi.mock('./areaLoaders', () => ({ diagnosticsArea: { load: area.load, whenLoaded: area.whenLoaded } }));

const DEVELOPER_MODE = { ui: { developerMode: true } } as FileSettings;

describe('the debug tools', () => {
  it('start console capture once the code comes, after a load of it failed', async () => {
    const { result } = renderHook(() => useDebugTools({} as Client, DEVELOPER_MODE, () => {}));
    await act(async () => {});
    expect(result.current.logger).toBeNull();

    area.arrive();
    await waitFor(() => expect(result.current.logger).toBe(area.handle as DebugLoggerHandle));
  });
});
