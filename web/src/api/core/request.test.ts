import * as v from 'valibot';
import { describe, expect, it } from 'vitest';
import { createTestContext, jsonResponse, networkFailure, textResponse } from '../testing/recordingFetch';
import { KBError, MindError } from './errors';
import { newRequestID } from './ids';
import {
  isAbortError,
  isNetworkFailure,
  requestJSON,
  requestText,
  requestTolerant,
  requestVoid,
  send,
  seg,
  type RequestSpec,
} from './request';

const base: RequestSpec = { path: '/api/state', label: 'state', rule: 'status' };

async function failure(spec: Partial<RequestSpec>, answer: Response): Promise<unknown> {
  const { ctx } = createTestContext([answer]);
  return send(ctx, { ...base, ...spec }).then(
    () => {
      throw new Error('expected a failure');
    },
    (err: unknown) => err,
  );
}

describe('failure rules', () => {
  it.each<[string, Partial<RequestSpec>, Response, string]>([
    ['status: the label and the status', {}, jsonResponse({ error: 'ignored' }, 503), 'state: 503'],
    ['message: the engine text', { rule: 'message' }, jsonResponse({ error: 'persona locked' }, 409), 'persona locked'],
    ['message: an empty error is taken as it is', { rule: 'message' }, jsonResponse({ error: '' }, 400), ''],
    ['message: no error field gives the label', { rule: 'message' }, jsonResponse({ detail: 'x' }, 400), 'state: 400'],
    ['message: an HTML body counts as {}', { rule: 'message' }, textResponse('<html>oops</html>', 502), 'state: 502'],
    [
      'message-nonempty: an empty error gives the label',
      { rule: 'message-nonempty' },
      jsonResponse({ error: '' }, 500),
      'state: 500',
    ],
    [
      'message-nonempty: the engine text',
      { rule: 'message-nonempty' },
      jsonResponse({ error: 'no model' }, 500),
      'no model',
    ],
    [
      'a list body takes the label form',
      { rule: 'message', listBodyLabel: true },
      jsonResponse(['a'], 500),
      'state: 500',
    ],
    [
      'a list body without the flag has no error field',
      { rule: 'message' },
      jsonResponse([{ error: 'x' }], 500),
      'state: 500',
    ],
  ])('%s', async (_name, spec, answer, message) => {
    const err = await failure(spec, answer);
    expect(err).toBeInstanceOf(Error);
    expect((err as Error).message).toBe(message);
    expect(err).not.toHaveProperty('status');
  });

  it('gives the area kind with the status', async () => {
    const err = await failure({ rule: 'message', errorKind: KBError }, jsonResponse({ error: 'bad scope' }, 400));
    expect(err).toBeInstanceOf(KBError);
    expect(err).not.toBeInstanceOf(MindError);
    expect(err).toMatchObject({ message: 'bad scope', status: 400, name: 'KBError' });
  });

  it('does not read the body under the status rule', async () => {
    const answer = jsonResponse({}, 500);
    await failure({}, answer);
    expect(answer.bodyUsed).toBe(false);
  });
});

describe('requests', () => {
  it('encodes queries as URL components, or as a form where asked', async () => {
    const { ctx, rec } = createTestContext();
    await requestVoid(ctx, { ...base, query: { q: 'a b&c', empty: '', none: null, gone: undefined, n: 3, on: true } });
    await requestVoid(ctx, { ...base, query: { q: 'a b&c' }, formQuery: true });
    expect(rec.requests.map((r) => r.url)).toEqual([
      'http://engine.test/api/state?q=a%20b%26c&empty=&n=3&on=true',
      'http://engine.test/api/state?q=a+b%26c',
    ]);
  });

  it('encodes identifier segments', () => {
    expect(seg('a/b c?')).toBe('a%2Fb%20c%3F');
  });

  it('sends JSON without unset fields, and no headers without a body', async () => {
    const { ctx, rec } = createTestContext();
    await requestVoid(ctx, { ...base, method: 'POST', json: { id: 'x', optional: undefined } });
    await requestVoid(ctx, base);
    const [post, get] = rec.requests;
    expect(post).toMatchObject({ method: 'POST', bodyForm: 'json', body: { id: 'x' } });
    expect(post.headers).toEqual({ 'content-type': 'application/json' });
    expect(get).toMatchObject({ method: 'GET', bodyForm: 'none', headers: {} });
  });

  it('uploads one multipart part "file" with the file name and no explicit content type', async () => {
    const { ctx, rec } = createTestContext();
    await requestVoid(ctx, { ...base, method: 'POST', upload: new File(['hi'], 'notes.txt') });
    const req = rec.last();
    expect(req.bodyForm).toBe('multipart');
    expect(req.headers).toEqual({});
    const part = (req.body as FormData).get('file') as File;
    expect(part.name).toBe('notes.txt');
    expect([...(req.body as FormData).keys()]).toEqual(['file']);
  });

  // A JSON string of n characters is n + 2 bytes of body.
  it.each<[string, Partial<RequestSpec>, boolean]>([
    ['a body at the limit', { keepalive: true, json: 'x'.repeat(64 * 1024 - 2) }, true],
    ['no body', { keepalive: true }, true],
    ['a body one byte over the limit', { keepalive: true, json: 'x'.repeat(64 * 1024 - 1) }, false],
    ['a body over the limit in bytes, not in characters', { keepalive: true, json: 'é'.repeat(32 * 1024) }, false],
    ['a request not asked to', { json: 'x' }, false],
  ])('keepalive: %s', async (_name, spec, keepalive) => {
    const { ctx, rec } = createTestContext();
    await requestVoid(ctx, { ...base, method: 'PUT', ...spec });
    expect(rec.last().keepalive).toBe(keepalive);
  });

  it('does not read a "nothing" answer (an empty 200 or a 204 succeed)', async () => {
    const empty = textResponse('', 200);
    const { ctx } = createTestContext([empty, textResponse('', 204)]);
    await expect(requestVoid(ctx, base)).resolves.toBeUndefined();
    await expect(requestVoid(ctx, base)).resolves.toBeUndefined();
    expect(empty.bodyUsed).toBe(false);
  });

  const record = v.object({ a: v.number() });
  const withDefault = v.optional(v.object({ a: v.optional(v.number(), 0) }), {});

  it('parses strictly, tolerantly or as text', async () => {
    const { ctx } = createTestContext([
      textResponse('<html>', 200),
      textResponse('<html>', 200),
      textResponse('', 200),
      jsonResponse({ a: 1 }),
      textResponse('plain', 200),
    ]);
    await expect(requestJSON(ctx, base, record)).rejects.toBeInstanceOf(SyntaxError);
    await expect(requestTolerant(ctx, base, withDefault)).resolves.toEqual({ a: 0 });
    await expect(requestTolerant(ctx, base, withDefault)).resolves.toEqual({ a: 0 });
    await expect(requestTolerant(ctx, base, withDefault)).resolves.toEqual({ a: 1 });
    await expect(requestText(ctx, base)).resolves.toBe('plain');
  });

  it.each<[string, Response]>([
    ['a list for a record', jsonResponse([{ a: 1 }])],
    ['null', jsonResponse(null)],
    ['a field of the wrong type', jsonResponse({ a: '1' })],
    ['a field missing', jsonResponse({})],
    ['nesting past the limit', textResponse(`{"a":1,"b":${'['.repeat(200)}${']'.repeat(200)}}`)],
  ])('fails %s with the label form, of the plain kind', async (_name, answer) => {
    const { ctx } = createTestContext([answer]);
    const err = await requestJSON(ctx, base, record).catch((e: unknown) => e);
    expect(err).toBeInstanceOf(Error);
    expect(err).toMatchObject({ message: 'state: invalid answer' });
    expect(err).not.toHaveProperty('status');
  });

  it("fails an answer of the wrong shape with the area's kind and the answer's status", async () => {
    const { ctx } = createTestContext([jsonResponse([])]);
    const err = await requestJSON(ctx, { ...base, label: 'kb state', errorKind: KBError }, record).catch(
      (e: unknown) => e,
    );
    expect(err).toBeInstanceOf(KBError);
    expect(err).toMatchObject({ message: 'kb state: invalid answer', status: 200 });
  });

  it('reads a failure body past the limits as an empty one', async () => {
    const err = await failure({ rule: 'message' }, textResponse(`{"error":${'['.repeat(200)}${']'.repeat(200)}}`, 500));
    expect((err as Error).message).toBe('state: 500');
  });

  it('lets the network failure through unchanged and tells it from an abort by type', async () => {
    const { ctx } = createTestContext([networkFailure]);
    const err = await send(ctx, base).catch((e: unknown) => e);
    expect(isNetworkFailure(err)).toBe(true);
    expect(isAbortError(err)).toBe(false);

    const controller = new AbortController();
    controller.abort();
    const aborted = await send(ctx, { ...base, signal: controller.signal }).catch((e: unknown) => e);
    expect(isAbortError(aborted)).toBe(true);
    expect(isNetworkFailure(aborted)).toBe(false);
    // Other wordings of the same failures are still told apart.
    expect(isNetworkFailure(new TypeError('Load failed'))).toBe(true);
    expect(isNetworkFailure(new Error('Failed to fetch'))).toBe(false);
    expect(isAbortError(new Error('AbortError'))).toBe(false);
  });
});

describe('authedFetch', () => {
  it.each<[string, (() => Promise<string | null>) | null, string | undefined]>([
    ['a token sets the bearer header', async () => 'tok-1', 'Bearer tok-1'],
    ['an empty token sets none', async () => '', undefined],
    ['a null token sets none', async () => null, undefined],
    ['a provider that throws sets none', async () => Promise.reject(new Error('signed out')), undefined],
    ['no provider sets none', null, undefined],
  ])('%s', async (_name, provider, authorization) => {
    const { ctx, rec } = createTestContext();
    ctx.setTokenProvider(provider);
    await requestVoid(ctx, { ...base, path: '/api/user-mind', method: 'POST', json: { a: 1 }, authed: true });
    const req = rec.last();
    expect(req.url).toBe('http://engine.test/api/user-mind');
    expect(req.headers.authorization).toBe(authorization);
    expect(req.headers['content-type']).toBe('application/json');
  });

  it('asks the provider afresh for each request and sets no content type without a body', async () => {
    const { ctx, rec } = createTestContext();
    let n = 0;
    ctx.setTokenProvider(async () => `t${++n}`);
    await requestVoid(ctx, { ...base, authed: true, query: { a: 'x y' } });
    await requestVoid(ctx, { ...base, authed: true });
    expect(rec.requests.map((r) => r.headers)).toEqual([
      { authorization: 'Bearer t1' },
      { authorization: 'Bearer t2' },
    ]);
    expect(rec.requests[0].url).toBe('http://engine.test/api/state?a=x%20y');
  });
});

describe('newRequestID', () => {
  it('is "req-" and twelve lowercase hex digits', () => {
    for (let i = 0; i < 20; i++) expect(newRequestID()).toMatch(/^req-[0-9a-f]{12}$/);
  });
});
