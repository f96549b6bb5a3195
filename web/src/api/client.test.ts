// The operations whose code comes later: each waits for it, the code is loaded and its surfaces
// made once, and a failed load is asked for again at the next call. A stream hands back its
// end-function at once and follows once the code is in.
import { waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { HttpBridgeClient, type Client } from './client';
import * as laterSurfaces from './laterSurfaces';
import { createRecordingFetch, TEST_BASE } from './testing/recordingFetch';

function clientWithLoader() {
  const rec = createRecordingFetch();
  let loads = 0;
  let made = 0;
  let failNext = false;
  const load = async () => {
    loads += 1;
    if (failNext) {
      failNext = false;
      throw new TypeError('Failed to fetch dynamically imported module');
    }
    return {
      createLaterSurfaces: (ctx: Parameters<typeof laterSurfaces.createLaterSurfaces>[0]) => {
        made += 1;
        return laterSurfaces.createLaterSurfaces(ctx);
      },
    };
  };
  const client = new HttpBridgeClient({ base: TEST_BASE, fetch: rec.fetch }, load);
  return {
    client,
    rec,
    counts: () => ({ loads, made }),
    failNextLoad: () => (failNext = true),
  };
}

const LATER_CALLS: [string, (c: Client) => Promise<unknown>, string][] = [
  ['listProjects', (c) => c.listProjects(), '/api/project/list'],
  ['getSkills', (c) => c.getSkills(), '/api/skills'],
  ['sessionNotes', (c) => c.sessionNotes('c1'), '/api/session-notes'],
  ['modelsInstalled', (c) => c.modelsInstalled(), '/api/models/installed'],
];

describe('HttpBridgeClient: operations whose code comes later', () => {
  it.each(LATER_CALLS)(
    '%s is there before its code and sends its request once the code is in',
    async (name, call, path) => {
      const { client, rec, counts } = clientWithLoader();
      expect(typeof (client as unknown as Record<string, unknown>)[name]).toBe('function');
      expect(counts()).toEqual({ loads: 0, made: 0 });
      await call(client).catch(() => {});
      expect(rec.requests.map((r) => r.path)).toEqual([path]);
      expect(counts()).toEqual({ loads: 1, made: 1 });
    },
  );

  it('loads the code and makes the surfaces once for calls asked at the same time', async () => {
    const { client, rec, counts } = clientWithLoader();
    await Promise.allSettled(LATER_CALLS.map(([, call]) => call(client)));
    expect(counts()).toEqual({ loads: 1, made: 1 });
    expect(rec.requests).toHaveLength(LATER_CALLS.length);
  });

  it('rejects a call whose code could not be loaded and asks for the code again at the next', async () => {
    const { client, rec, counts, failNextLoad } = clientWithLoader();
    failNextLoad();
    await expect(client.getSkills()).rejects.toThrow('Failed to fetch dynamically imported module');
    expect(rec.requests).toHaveLength(0);
    await client.getSkills().catch(() => {});
    expect(counts()).toEqual({ loads: 2, made: 1 });
    expect(rec.requests.map((r) => r.path)).toEqual(['/api/skills']);
  });
});

describe('HttpBridgeClient: streams whose code comes later', () => {
  afterEach(() => {
    vi.useRealTimers();
  });

  const STREAMS: [string, (c: Client) => () => void, string][] = [
    ['streamCodingRunEvents', (c) => c.streamCodingRunEvents('r1', 0, () => {}), '/api/coding-runs/r1/events'],
    ['streamCodingRun', (c) => c.streamCodingRun('r1', 0, () => {}), '/api/coding-runs/r1/stream'],
    ['streamBuildRunEvents', (c) => c.streamBuildRunEvents('b1', 0, () => {}), '/api/build-runs/b1/events'],
  ];

  it.each(STREAMS)('%s hands back its end at once and follows once the code is in', async (_name, open, path) => {
    const { client, rec, counts } = clientWithLoader();
    const end = open(client);
    expect(typeof end).toBe('function');
    expect(counts()).toEqual({ loads: 1, made: 0 });
    await waitFor(() => expect(rec.requests.map((r) => r.path)).toEqual([path]));
    end();
    expect(counts()).toEqual({ loads: 1, made: 1 });
  });

  it('ended before its code is in, it never sends', async () => {
    const { client, rec } = clientWithLoader();
    const end = client.streamCodingRun('r1', 0, () => {});
    end();
    // A call that waits for the same load: once it is in, the stream has had its chance to start.
    await client.getSkills().catch(() => {});
    expect(rec.requests.map((r) => r.path)).toEqual(['/api/skills']);
  });

  it('asks for its code again a second after a failed load, until it is ended', async () => {
    vi.useFakeTimers();
    const { client, rec, counts, failNextLoad } = clientWithLoader();
    failNextLoad();
    const end = client.streamBuildRunEvents('b1', 0, () => {});
    await vi.advanceTimersByTimeAsync(999);
    expect(counts()).toEqual({ loads: 1, made: 0 });
    await vi.advanceTimersByTimeAsync(1);
    expect(counts()).toEqual({ loads: 2, made: 1 });
    expect(rec.requests.map((r) => r.path)).toEqual(['/api/build-runs/b1/events']);
    end();

    const other = clientWithLoader();
    other.failNextLoad();
    const endOther = other.client.streamBuildRunEvents('b2', 0, () => {});
    await vi.advanceTimersByTimeAsync(0);
    endOther();
    await vi.advanceTimersByTimeAsync(5000);
    expect(other.counts()).toEqual({ loads: 1, made: 0 });
    expect(other.rec.requests).toHaveLength(0);
  });
});
