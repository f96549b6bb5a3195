import { describe, expect, it } from 'vitest';
import { isAbortError, isNetworkFailure } from '../core/request';
import {
  createTestContext,
  everyCut,
  jsonResponse,
  networkFailure,
  sseResponse,
  textResponse,
} from '../testing/recordingFetch';
import { CHAT_UNFINISHED_MESSAGE, chatStream } from './chat';
import type { ChatEvent } from './events';

async function chat(answer: Response | typeof networkFailure, signal?: AbortSignal) {
  const { ctx, rec } = createTestContext([answer]);
  const events: ChatEvent[] = [];
  const result = await chatStream(
    ctx,
    { messages: [{ role: 'user', content: 'hi' }] },
    (e) => events.push(e),
    signal,
  ).then(
    (text) => ({ text }),
    (error: unknown) => ({ error }),
  );
  return { events, result, rec };
}

describe('chat stream', () => {
  it('posts the request and delivers events in order, completing with the done text', async () => {
    const { events, result, rec } = await chat(
      sseResponse([
        'event: meta\ndata: {"personaId":"p","scope":"s","model":"m"}\n\n',
        'event: assistant\ndata: {"text":"Hel","step":1}\n\n',
        'event: done\ndata: {"text":"Hello","steps":1}\n\n',
      ]),
    );
    expect(rec.last()).toMatchObject({ method: 'POST', path: '/api/chat', bodyForm: 'json' });
    expect(events.map((e) => e.kind)).toEqual(['meta', 'assistant', 'done']);
    expect(result).toEqual({ text: 'Hello' });
  });

  it('lets a kind inside the data replace the event name', async () => {
    const { events } = await chat(
      sseResponse(['event: x\ndata: {"kind":"usage","totalTokens":3}\n\n', 'event: done\ndata: {"text":""}\n\n']),
    );
    expect(events[0]).toEqual({ kind: 'usage', totalTokens: 3 });
  });

  it('names each event by its own frame when names repeat, share a beginning or carry blanks', async () => {
    const { events } = await chat(
      sseResponse([
        'event: assistant\ndata: {"text":"a"}\n\nevent: assistant\ndata: {"text":"b"}\n\n',
        'event: assistants\ndata: {}\n\nevent:assistant\ndata: {}\n\nevent: assist\ndata: {}\n\n',
        'event: assistant \ndata: {}\n\ndata: {}\n\nevent: done\ndata: {"text":""}\n\n',
      ]),
    );
    expect(events.map((e) => e.kind)).toEqual([
      'assistant',
      'assistant',
      'assistants',
      'assistant',
      'assist',
      'assistant',
      'message',
      'done',
    ]);
  });

  it('delivers the same events wherever the chunks are cut', async () => {
    const wire = [
      'event: meta\ndata: {"personaId":"p","scope":"s","model":"m"}\n\n',
      'event: assistant\ndata: {"text":"Grüße €","step":1}\n\n',
      ': keep-alive\n\n',
      'event: assistant\ndata: {"text":"😀","step":1}\n\n',
      'event: assistant\n\n',
      'event: assistants\ndata: {}\n\n',
      'event: assistant\ndata: {"kind":"usage","totalTokens":3}\n\n',
      'event: assistant\nevent: usage\ndata: {"totalTokens":4}\n\n',
      'event: assistant\ndata: {"text":"b",\ndata: "step":2}\n\n',
      'event: assistant\ndata: [1]\n\n',
      'event: done\ndata: {"text":"Grüße","steps":2}\n\n',
      'event: assistant\ndata: {"text":"dropped"}\n',
    ].join('');
    const expected: ChatEvent[] = [
      { kind: 'meta', personaId: 'p', scope: 's', model: 'm' },
      { kind: 'assistant', text: 'Grüße €', step: 1 },
      { kind: 'assistant', text: '😀', step: 1 },
      { kind: 'assistants' } as unknown as ChatEvent,
      { kind: 'usage', totalTokens: 3 } as ChatEvent,
      { kind: 'usage', totalTokens: 4 } as ChatEvent,
      { kind: 'assistant', text: 'b', step: 2 },
      { kind: 'assistant' } as ChatEvent,
      { kind: 'done', text: 'Grüße', steps: 2 },
    ];
    for (const [cut, chunks] of everyCut(wire)) {
      const { events, result } = await chat(sseResponse(chunks));
      expect(events, cut).toEqual(expected);
      expect(result, cut).toEqual({ text: 'Grüße' });
    }
  });

  it.each([
    [
      'an error after done',
      ['event: done\ndata: {"text":"earlier"}\n\n', 'event: error\ndata: {"err":"boom"}\n\n'],
      '',
    ],
    ['a proposed plan alone', ['event: plan_proposed\ndata: {"text":"plan","step":1}\n\n'], ''],
    ['an invitation alone', ['event: invite_proposed\ndata: {"proposals":[]}\n\n'], ''],
    [
      'a graph result after done',
      [
        'event: done\ndata: {"text":"earlier"}\n\n',
        'event: graph_result\ndata: {"runId":"r","status":"completed","phase":"done"}\n\n',
      ],
      'earlier',
    ],
    [
      'done after an error',
      ['event: error\ndata: {"err":"boom"}\n\n', 'event: done\ndata: {"text":"later"}\n\n'],
      'later',
    ],
  ])('completes with the text of the last done: %s', async (_name, frames, text) => {
    const { result } = await chat(sseResponse(frames));
    expect(result).toEqual({ text });
  });

  it('passes on a frame whose JSON data is not a record as the bare event', async () => {
    const { events, result } = await chat(sseResponse(['event: done\ndata: null\n\n']));
    expect(events).toEqual([{ kind: 'done' }]);
    expect(result).toEqual({ text: '' });
  });

  it('fails when the stream stops before the reply finished, keeping what was delivered', async () => {
    const { events, result } = await chat(sseResponse(['event: assistant\ndata: {"text":"part","step":1}\n\n']));
    expect(events).toHaveLength(1);
    expect((result as { error: Error }).error.message).toBe(CHAT_UNFINISHED_MESSAGE);
  });

  it.each<[string, Response, ChatEvent[], string | undefined]>([
    [
      'ok false with a message',
      jsonResponse({ ok: false, error: 'no provider' }),
      [{ kind: 'error', err: 'no provider' }],
      undefined,
    ],
    [
      'ok false on a 500',
      jsonResponse({ ok: false, error: '' }, 500),
      [{ kind: 'error', err: 'chat unavailable' }],
      undefined,
    ],
    ['any other JSON', jsonResponse({ ok: true }), [], 'chat: unexpected content-type application/json'],
    [
      'a text answer',
      new Response('nope', { status: 502 }),
      [],
      'chat: unexpected content-type text/plain;charset=UTF-8',
    ],
    ['no content type', new Response(null, { status: 502 }), [], 'chat: unexpected content-type '],
  ])('a non-stream answer: %s', async (_name, answer, expectedEvents, failure) => {
    const { events, result } = await chat(answer);
    expect(events).toEqual(expectedEvents);
    if (failure === undefined) expect(result).toEqual({ text: '' });
    else expect((result as { error: Error }).error.message).toBe(failure);
  });

  it('fails without a body', async () => {
    const answer = textResponse('', 204, { 'Content-Type': 'text/event-stream' });
    const { result } = await chat(answer);
    expect((result as { error: Error }).error.message).toBe('chat: no response stream');
  });

  it('passes the network failure through', async () => {
    const { result } = await chat(networkFailure);
    expect(isNetworkFailure((result as { error: unknown }).error)).toBe(true);
  });

  it('fails with the abort error when stopped while reading', async () => {
    const controller = new AbortController();
    const body = new ReadableStream<Uint8Array>({
      start(c) {
        c.enqueue(new TextEncoder().encode('event: assistant\ndata: {"text":"a","step":1}\n\n'));
      },
    });
    const { ctx } = createTestContext([new Response(body, { headers: { 'Content-Type': 'text/event-stream' } })]);
    const events: ChatEvent[] = [];
    const pending = chatStream(
      ctx,
      { messages: [] },
      (e) => {
        events.push(e);
        controller.abort();
      },
      controller.signal,
    );
    const err = await pending.catch((e: unknown) => e);
    expect(isAbortError(err)).toBe(true);
    expect(events).toHaveLength(1);
  });
});
