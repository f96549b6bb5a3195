import * as v from 'valibot';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createTestContext, sseResponse, type RecordedRequest } from '../testing/recordingFetch';
import type { RunStreamSnapshot } from './events';
import { resumableRunStream } from './runStream';

const PATH = '/api/coding-runs/r%201/events';
/** A journal item as the reader alone needs it: a record with its sequence number. */
const ITEM = v.object({ seq: v.number() });
const notFound = () => new Response('not found', { status: 404 });
const frame = (event: string, data: unknown) => `event: ${event}\ndata: ${JSON.stringify(data)}\n\n`;

function start(after = 0, script: Response[] = []) {
  const { ctx, rec } = createTestContext(script);
  const items: unknown[] = [];
  const snapshots: RunStreamSnapshot[] = [];
  const times: number[] = [];
  const t0 = Date.now();
  rec.otherwise(notFound);
  const fetch = rec.fetch;
  const timed = {
    ...ctx,
    fetch: ((input, init) => {
      times.push(Date.now() - t0);
      return fetch(input, init);
    }) as typeof globalThis.fetch,
  };
  const end = resumableRunStream(
    timed,
    PATH,
    ITEM,
    after,
    (item) => items.push(item),
    (s) => snapshots.push(s),
  );
  const cursors = () => rec.requests.map((r: RecordedRequest) => Number(r.query.get('after')));
  return { rec, items, snapshots, times, end, cursors };
}

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

describe('resumableRunStream', () => {
  it('backs off 500 ms doubling to 5,000 ms, and starts again at 500 after a good answer', async () => {
    const s = start();
    await vi.advanceTimersByTimeAsync(17_500);
    expect(s.times).toEqual([0, 500, 1500, 3500, 7500, 12500, 17500]);

    s.rec.answer(sseResponse([frame('event', { seq: 1 })]));
    await vi.advanceTimersByTimeAsync(5000);
    // The good answer at 22,500 is followed at once by a request that gets 404, then 500 ms.
    expect(s.times.slice(7)).toEqual([22500, 22500]);
    await vi.advanceTimersByTimeAsync(500);
    expect(s.times.slice(9)).toEqual([23000]);
    s.end();
  });

  it('resumes from the cursor, which a snapshot may lower, and stops after "done"', async () => {
    const s = start(5, [
      sseResponse([frame('event', { seq: 9 }), frame('event', { seq: 10 }), frame('error', { err: 'x' })]),
      sseResponse([frame('snapshot', { lastSeq: 3, phase: 'plan' })]),
      sseResponse([frame('event', { seq: 2 }), frame('done', {})]),
    ]);
    await vi.advanceTimersByTimeAsync(60_000);
    expect(s.cursors()).toEqual([5, 10, 3]);
    expect(s.rec.requests[0].url).toBe(`http://engine.test${PATH}?after=5`);
    expect(s.items).toEqual([{ seq: 9 }, { seq: 10 }, { seq: 2 }]);
    expect(s.snapshots).toEqual([{ lastSeq: 3, phase: 'plan' }]);
  });

  it('drops an item or snapshot of the wrong shape with a warning; neither moves the cursor', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const s = start(5, [
      sseResponse([
        frame('event', { seq: 7 }),
        frame('event', { seq: '99' }),
        frame('event', null),
        frame('snapshot', { lastSeq: '1', phase: 'plan' }),
        frame('snapshot', null),
      ]),
    ]);
    await vi.advanceTimersByTimeAsync(0);
    s.end();
    expect(s.items).toEqual([{ seq: 7 }]);
    expect(s.snapshots).toEqual([]);
    expect(s.cursors()).toEqual([5, 7]);
    expect(warn.mock.calls.map(([text]) => text)).toEqual([
      `${PATH}: invalid event frame dropped (seq: expected number)`,
      `${PATH}: invalid event frame dropped (the data: expected Object)`,
      `${PATH}: invalid snapshot dropped (lastSeq: expected number)`,
      `${PATH}: invalid snapshot dropped (the data: expected Object)`,
    ]);
    warn.mockRestore();
  });

  it('does not end on a "done" frame without data, and waits after an answer that gave nothing', async () => {
    const s = start(0, [sseResponse(['event: done\n\n']), sseResponse([': keep-alive\n\n'])]);
    await vi.advanceTimersByTimeAsync(0);
    expect(s.times).toEqual([0]);
    await vi.advanceTimersByTimeAsync(500);
    expect(s.times).toEqual([0, 500]);
    await vi.advanceTimersByTimeAsync(500);
    expect(s.times).toEqual([0, 500, 1000]);
    s.end();
  });

  it('treats a failing callback like a broken answer', async () => {
    const { ctx, rec } = createTestContext([sseResponse([frame('event', { seq: 1 })])]);
    rec.otherwise(() => sseResponse([frame('done', {})]));
    resumableRunStream(ctx, PATH, ITEM, 0, () => {
      throw new Error('view gone');
    });
    await vi.advanceTimersByTimeAsync(499);
    expect(rec.requests).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(rec.requests).toHaveLength(2);
  });

  it('calls back nothing once ended, not even for the rest of an answer already read', async () => {
    const { ctx, rec } = createTestContext([
      sseResponse([frame('event', { seq: 1 }) + frame('event', { seq: 2 }) + frame('snapshot', { lastSeq: 2 })]),
    ]);
    rec.otherwise(notFound);
    const items: unknown[] = [];
    const snapshots: unknown[] = [];
    const end = resumableRunStream(
      ctx,
      PATH,
      ITEM,
      0,
      (item) => {
        items.push(item);
        end();
      },
      (snapshot) => snapshots.push(snapshot),
    );
    await vi.advanceTimersByTimeAsync(60_000);
    expect(items).toEqual([{ seq: 1 }]);
    expect(snapshots).toEqual([]);
    expect(rec.requests).toHaveLength(1);
  });

  it('ends during a back-off wait without another request', async () => {
    const s = start();
    await vi.advanceTimersByTimeAsync(100);
    s.end();
    await vi.advanceTimersByTimeAsync(60_000);
    expect(s.rec.requests).toHaveLength(1);
  });

  it('cancels a request in flight', async () => {
    const { ctx, rec } = createTestContext();
    rec.otherwise(
      (req) =>
        new Promise<Response>((_resolve, reject) => {
          req.signal?.addEventListener('abort', () => reject(new DOMException('aborted', 'AbortError')));
        }),
    );
    const end = resumableRunStream(ctx, PATH, ITEM, 0, () => {});
    await vi.advanceTimersByTimeAsync(0);
    end();
    await vi.advanceTimersByTimeAsync(60_000);
    expect(rec.requests).toHaveLength(1);
    expect(rec.last().signal?.aborted).toBe(true);
  });
});
