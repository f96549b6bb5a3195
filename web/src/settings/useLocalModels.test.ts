import { act, renderHook } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import type { ModelsInstalledResult } from '../api';
import { deferred, type Deferred } from '../testing/deferred';
import { useLocalModels, type LocalModelsClient } from './useLocalModels';

const installedList = (...names: string[]): ModelsInstalledResult => ({
  ok: true,
  available: true,
  models: names.map((name) => ({ name })),
});

describe('the local models', () => {
  it('keeps the list read after a delete when the first read answers after it', async () => {
    const reads: Deferred<ModelsInstalledResult>[] = [];
    const client: LocalModelsClient = {
      modelsInstalled: vi.fn(() => {
        reads.push(deferred<ModelsInstalledResult>());
        return reads[reads.length - 1].promise;
      }),
      modelDownload: vi.fn(async () => {}),
      modelDelete: vi.fn(async () => {}),
    };
    const { result } = renderHook(() => useLocalModels(client));
    await act(() => result.current.remove('glm-ocr:latest'));
    expect(reads).toHaveLength(2);

    await act(async () => reads[1].resolve(installedList()));
    await act(async () => reads[0].resolve(installedList('glm-ocr:latest')));
    expect(result.current.installed?.models).toEqual([]);
  });
});
