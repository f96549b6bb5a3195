// The resumable run-journal streams. The surfaces build their three stream
// operations on `resumableRunStream`:
//   streamCodingRunEvents(id, after, onEvent, onSnapshot)
//     = resumableRunStream(ctx, `/api/coding-runs/${seg(id)}/events`, after, onEvent, onSnapshot)
//   streamCodingRun(id, after, onFrame, onSnapshot)  -> ".../stream"
//   streamBuildRunEvents(id, after, onEvent, onSnapshot) -> `/api/build-runs/${seg(id)}/events`
// Each returns the end-function at once.

import type * as v from '../core/schema';
import { sendRaw, type RequestContext } from '../core/request';
import { checkedOrDropped } from './checkEvent';
import { runStreamSnapshotSchema } from './runEventSchemas';
import type { RunStreamSnapshot } from './events';
import { consumeCodingRunSSE } from './sse';

export type { RunStreamSnapshot };

export const RUN_STREAM_FIRST_BACKOFF_MS = 500;
export const RUN_STREAM_MAX_BACKOFF_MS = 5000;

/** A plain timer wait that also ends when the signal fires. */
export function codingRunDelay(ms: number, signal: AbortSignal): Promise<void> {
  return new Promise((resolve) => {
    if (signal.aborted) {
      resolve();
      return;
    }
    const done = () => {
      clearTimeout(timer);
      signal.removeEventListener('abort', done);
      resolve();
    };
    const timer = setTimeout(done, ms);
    signal.addEventListener('abort', done);
  });
}

/**
 * Follows a run journal from `after`, reconnecting with a back-off until a "done"
 * frame and the end of that answer, or until the returned function is called: once it was, no
 * callback comes, not even for frames of an answer already read, so a caller keeps no flag of its
 * own. Each item and
 * snapshot is checked against its schema; one of the wrong shape is dropped with a console
 * warning and neither moves the cursor nor counts as delivered.
 */
export function resumableRunStream<S extends v.GenericSchema>(
  ctx: RequestContext,
  path: string,
  itemSchema: S,
  after: number,
  onItem: (item: v.InferOutput<S>) => void,
  onSnapshot?: (snapshot: RunStreamSnapshot) => void,
): () => void {
  const controller = new AbortController();
  const signal = controller.signal;
  let cursor = after;
  let backoff = RUN_STREAM_FIRST_BACKOFF_MS;

  const waitBackoff = async () => {
    await codingRunDelay(backoff, signal);
    backoff = Math.min(backoff * 2, RUN_STREAM_MAX_BACKOFF_MS);
  };

  const handleFrame = (state: { terminal: boolean; delivered: number }) => (event: string, data: unknown) => {
    if (signal.aborted) return;
    if (event === 'done') {
      state.terminal = true;
      return;
    }
    if (event === 'error') return;
    if (event === 'snapshot') {
      const snapshot = checkedOrDropped(runStreamSnapshotSchema, data, `${path}: invalid snapshot`);
      if (!snapshot) return;
      cursor = snapshot.lastSeq;
      state.delivered++;
      onSnapshot?.(snapshot);
      return;
    }
    const item = checkedOrDropped(itemSchema, data, `${path}: invalid ${event} frame`);
    if (!item) return;
    // The engine sends only items after the cursor, so items are not filtered here.
    const { seq } = item as { seq?: unknown };
    if (typeof seq === 'number' && seq > cursor) cursor = seq;
    state.delivered++;
    onItem(item);
  };

  const run = async () => {
    while (!signal.aborted) {
      try {
        const res = await sendRaw(ctx, { path, query: { after: cursor }, signal, label: path, rule: 'status' });
        if (!res.ok || !res.body) {
          if (signal.aborted) return;
          await waitBackoff();
          continue;
        }
        backoff = RUN_STREAM_FIRST_BACKOFF_MS;
        const state = { terminal: false, delivered: 0 };
        await consumeCodingRunSSE(res.body, handleFrame(state), signal);
        if (state.terminal) return;
        // An answer that gave nothing waits, so a misbehaving engine is not asked in a tight loop.
        if (state.delivered === 0) await waitBackoff();
      } catch {
        if (signal.aborted) return;
        await waitBackoff();
      }
    }
  };
  void run();

  return () => controller.abort();
}
