// The tables a surface's tests are written as: a row a case, run by one of these over the test
// client of `scriptedSurfaces`.
import { expect, it } from 'vitest';
import { TransportError } from '../core/errors';
import { networkFailure, type RecordingFetch, type ScriptedAnswer } from './recordingFetch';

type TestClient<C> = (...script: ScriptedAnswer[]) => { c: C; rec: RecordingFetch };
type Call<C> = (c: C) => Promise<unknown>;

export interface RequestRow<C> {
  name: string;
  call: Call<C>;
  method: string;
  /** The address after the base, query included. */
  url: string;
  /** The JSON body; a request without one has no content type. */
  body?: unknown;
  /** The answer when the call needs one to send its request; the standing answer otherwise. */
  answer?: ScriptedAnswer;
}

/** Each row's call sends its method, address and body; what it answers is another table's matter. */
export function itSendsEach<C>(client: TestClient<C>, rows: RequestRow<C>[]): void {
  it.each(rows)('$name sends $method $url', async ({ call, method, url, body, answer }) => {
    const { c, rec } = answer ? client(answer) : client();
    await call(c).catch(() => undefined);
    const req = rec.last();
    expect(req.method).toBe(method);
    expect(req.url).toBe(`http://engine.test${url}`);
    if (body === undefined) {
      expect(req.bodyForm).toBe('none');
      expect(req.headers).toEqual({});
    } else {
      expect(req.bodyForm).toBe('json');
      expect(req.body).toStrictEqual(body);
      expect(req.headers).toEqual({ 'content-type': 'application/json' });
    }
  });
}

export interface FailureRow<C> {
  name: string;
  call: Call<C>;
  answer: ScriptedAnswer;
  kind: new (...a: never[]) => Error;
  /** Without one, the platform's own error text is expected. */
  message?: string;
}

/** Each row's call fails with its kind of error and message; only a TransportError is one. */
export function itFailsEach<C>(client: TestClient<C>, rows: FailureRow<C>[]): void {
  it.each(rows)('$name', async ({ call, answer, kind, message }) => {
    const { c } = client(answer);
    const err = await call(c)
      .then(() => undefined)
      .catch((e: unknown) => e);
    expect(err).toBeInstanceOf(kind);
    if (message !== undefined) expect((err as Error).message).toBe(message);
    if (kind !== TransportError) expect(err).not.toBeInstanceOf(TransportError);
  });
}

/** Each call lets the platform's network failure through as it is, not as a TransportError. */
export function itLetsNetworkFailuresThrough<C>(client: TestClient<C>, calls: [string, Call<C>][]): void {
  it.each(calls)('%s lets the network failure through unchanged', async (_name, call) => {
    const { c } = client(networkFailure);
    const err = await call(c)
      .then(() => undefined)
      .catch((e: unknown) => e);
    expect(err).toBeInstanceOf(TypeError);
    expect(err).not.toBeInstanceOf(TransportError);
  });
}

export interface AnswerRow<C> {
  name: string;
  call: Call<C>;
  answer: ScriptedAnswer;
  result: unknown;
}

/** Each row's call, given its answer, resolves to its result. */
export function itAnswersEach<C>(client: TestClient<C>, rows: AnswerRow<C>[]): void {
  it.each(rows)('$name', async ({ call, answer, result }) => {
    const { c } = client(answer);
    expect(await call(c)).toStrictEqual(result);
  });
}
