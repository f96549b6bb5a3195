import { describe, expect, it, vi } from 'vitest';
import { answerBodyRead, changedBody, type BodyReadRequest } from './bodyCompare';

const large = 'x'.repeat(1024 * 1024);

describe('changedBody', () => {
  it.each<[string, Blob, Blob | undefined, boolean]>([
    ['no known body', new Blob(['{"a":1}']), undefined, true],
    ['small and equal, other parts', new Blob(['{"a":1}']), new Blob(['{"a":', '1}']), false],
    ['small, one byte differs', new Blob(['{"a":1}']), new Blob(['{"a":2}']), true],
    ['sizes differ', new Blob(['{}']), new Blob(['{ }']), true],
    ['large and equal', new Blob([large, 'end']), new Blob([large.slice(0, 7), large.slice(7), 'end']), false],
    ['large, the last byte differs', new Blob([large, 'end']), new Blob([large, 'enD']), true],
  ])('%s', async (_name, body, known, differs) => {
    expect(await changedBody(body, known)).toBe(differs ? body : undefined);
  });
});

describe('answerBodyRead', () => {
  const request = (known?: Blob): BodyReadRequest => ({
    id: 7,
    url: 'http://127.0.0.1:7878/api/chats',
    init: { method: 'GET', headers: { 'X-Probe': '1' } },
    known,
  });
  const answering = (res: Response | Error) =>
    vi.fn<typeof fetch>(async () => {
      if (res instanceof Error) throw res;
      return res;
    });

  it('sends the request as described', async () => {
    const send = answering(new Response('{}'));
    await answerBodyRead(request(), send);
    expect(send).toHaveBeenCalledWith('http://127.0.0.1:7878/api/chats', {
      method: 'GET',
      headers: { 'X-Probe': '1' },
    });
  });

  it.each<[string, Response | Error, Blob | undefined, unknown]>([
    ['the same bytes: no body', new Response('{"a":1}'), new Blob(['{"a":1}']), { id: 7, same: true }],
    ['other bytes: the body', new Response('{"a":2}'), new Blob(['{"a":1}']), { id: 7, same: false, body: '{"a":2}' }],
    ['nothing known: the body', new Response('{"a":1}'), undefined, { id: 7, same: false, body: '{"a":1}' }],
    ['a failure status', new Response('{"error":"x"}', { status: 503 }), new Blob(['{}']), { id: 7, status: 503 }],
    [
      'no connection',
      new TypeError('Failed to fetch'),
      undefined,
      { id: 7, failed: 'network', message: 'Failed to fetch' },
    ],
    ['another failure', new Error('refused'), undefined, { id: 7, failed: 'other', message: 'refused' }],
  ])('%s', async (_name, res, known, expected) => {
    const answer = await answerBodyRead(request(known), answering(res));
    const shown = 'body' in answer ? { ...answer, body: await answer.body.text() } : answer;
    expect(shown).toEqual(expected);
  });
});
