// The updater's operations for tests: each records its calls and does nothing.
import { vi } from 'vitest';
import type { UpdaterOperations } from './types';

export function recordingOperations() {
  return {
    setEnabled: vi.fn(),
    setToken: vi.fn(async () => {}),
    clearToken: vi.fn(async () => {}),
    checkNow: vi.fn(),
    update: vi.fn(),
    restart: vi.fn(),
  } satisfies UpdaterOperations;
}
