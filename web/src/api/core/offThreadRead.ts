// A GET whose answer is compared with a body the page knows: in a worker, where the platform has
// workers and the client sends through the platform's own fetch, so that receiving a large answer
// does not hold up the page; otherwise in the page.
import { changedBody, type BodyReadAnswer, type BodyReadCancel } from './bodyCompare';
import { buildUrl, failureError, requestInit, send, type RequestContext, type RequestSpec } from './request';

/** The answer's body, or undefined when it holds the bytes of `known`. */
export type ComparedRead = (spec: RequestSpec, known?: Blob) => Promise<Blob | undefined>;

/** One worker per client, started at its first read; none once it could not start. */
export function offThreadReader(ctx: RequestContext): ComparedRead {
  let worker: Worker | undefined;
  let inPageOnly = !ctx.platformFetch || typeof Worker !== 'function';
  let serial = 0;
  // Each read waiting for its answer; undefined when the worker failed.
  const waiting = new Map<number, (answer?: BodyReadAnswer) => void>();
  const inPage: ComparedRead = async (spec, known) => changedBody(await (await send(ctx, spec)).blob(), known);
  const start = () => {
    try {
      const started = new Worker(new URL('./chatsReadWorker.ts', import.meta.url), { type: 'module' });
      started.onmessage = ({ data }: MessageEvent<BodyReadAnswer>) => {
        waiting.get(data.id)?.(data);
        waiting.delete(data.id);
      };
      // A platform or policy that refuses the worker (the console shows why): the page reads from then on.
      started.onerror = () => {
        inPageOnly = true;
        started.terminate();
        for (const done of waiting.values()) done();
        waiting.clear();
      };
      return started;
    } catch {
      inPageOnly = true;
    }
  };
  return async (spec, known) => {
    if (!inPageOnly) worker ??= start();
    if (inPageOnly || !worker) return inPage(spec, known);
    const id = ++serial;
    // The worker's own address is not the page's: a relative address is made absolute here.
    // A signal cannot go to the worker: an ended read stops waiting for its answer here.
    const { signal } = spec;
    signal?.throwIfAborted();
    const init = requestInit({ ...spec, signal: undefined });
    const request = { id, url: new URL(buildUrl(ctx, spec), location.href).href, init, known };
    const to = worker;
    const answer = await new Promise<BodyReadAnswer | undefined>((resolve, reject) => {
      waiting.set(id, resolve);
      signal?.addEventListener(
        'abort',
        () => {
          waiting.delete(id);
          to.postMessage({ id, cancel: true } satisfies BodyReadCancel);
          reject(signal.reason);
        },
        { once: true },
      );
      to.postMessage(request);
    });
    if (!answer) return inPage(spec, known);
    if ('same' in answer) return answer.same ? undefined : answer.body;
    if ('status' in answer) throw await failureError(new Response(null, { status: answer.status }), spec);
    throw answer.failed === 'network' ? new TypeError(answer.message) : new Error(answer.message);
  };
}
