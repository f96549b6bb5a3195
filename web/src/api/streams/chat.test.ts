import { afterEach, describe, expect, it, vi } from 'vitest';
import { isAbortError, isNetworkFailure } from '../core/request';
import {
  createTestContext,
  everyCut,
  jsonResponse,
  networkFailure,
  sseResponse,
  textResponse,
} from '../testing/recordingFetch';
import { CHAT_UNFINISHED_MESSAGE, chatStream, invalidChatEventMessage } from './chat';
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

const USAGE_3 = '{"kind":"usage","promptTokens":1,"completionTokens":2,"totalTokens":3}';
const usage = (totalTokens: number): ChatEvent => ({
  kind: 'usage',
  promptTokens: 1,
  completionTokens: 2,
  totalTokens,
});

/** Console warnings of the test, each its text. */
function warnings() {
  const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
  return () => warn.mock.calls.map(([text]) => String(text));
}

afterEach(() => {
  vi.restoreAllMocks();
});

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
      sseResponse([`event: x\ndata: ${USAGE_3}\n\n`, 'event: done\ndata: {"text":"","steps":1}\n\n']),
    );
    expect(events[0]).toEqual(usage(3));
  });

  it('names each event by its own frame when names repeat, share a beginning or carry blanks', async () => {
    const { events } = await chat(
      sseResponse([
        'event: assistant\ndata: {"text":"a","step":1}\n\nevent: assistant\ndata: {"text":"b","step":1}\n\n',
        'event: assistants\ndata: {}\n\nevent:assistant\ndata: {"text":"","step":1}\n\nevent: assist\ndata: {}\n\n',
        'event: assistant \ndata: {"text":"","step":1}\n\ndata: {}\n\nevent: done\ndata: {"text":"","steps":1}\n\n',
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
      `event: assistant\ndata: ${USAGE_3}\n\n`,
      'event: assistant\nevent: usage\ndata: {"promptTokens":1,"completionTokens":2,"totalTokens":4}\n\n',
      'event: assistant\ndata: {"text":"b",\ndata: "step":2}\n\n',
      'event: assistant\ndata: {"text":"c","step":2,"extra":{"x":1}}\n\n',
      'event: done\ndata: {"text":"Grüße","steps":2}\n\n',
      'event: assistant\ndata: {"text":"dropped"}\n',
    ].join('');
    const expected: ChatEvent[] = [
      { kind: 'meta', personaId: 'p', scope: 's', model: 'm' },
      { kind: 'assistant', text: 'Grüße €', step: 1 },
      { kind: 'assistant', text: '😀', step: 1 },
      { kind: 'assistants' } as unknown as ChatEvent,
      usage(3),
      usage(4),
      { kind: 'assistant', text: 'b', step: 2 },
      { kind: 'assistant', text: 'c', step: 2 },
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
      ['event: done\ndata: {"text":"earlier","steps":1}\n\n', 'event: error\ndata: {"err":"boom"}\n\n'],
      '',
    ],
    ['a proposed plan alone', ['event: plan_proposed\ndata: {"text":"plan","step":1}\n\n'], ''],
    ['an invitation alone', ['event: invite_proposed\ndata: {"proposals":[]}\n\n'], ''],
    [
      'a graph result after done',
      [
        'event: done\ndata: {"text":"earlier","steps":1}\n\n',
        'event: graph_result\ndata: {"runId":"r","status":"completed","phase":"done"}\n\n',
      ],
      'earlier',
    ],
    [
      'done after an error',
      ['event: error\ndata: {"err":"boom"}\n\n', 'event: done\ndata: {"text":"later","steps":1}\n\n'],
      'later',
    ],
  ])('completes with the text of the last done: %s', async (_name, frames, text) => {
    const { result } = await chat(sseResponse(frames));
    expect(result).toEqual({ text });
  });

  it('passes on a frame of a kind it does not know as it came, whatever its data', async () => {
    const { events } = await chat(
      sseResponse([
        'event: later\ndata: null\n\nevent: later\ndata: {"a":[1]}\n\n',
        'event: error\ndata: {"err":"x"}\n\n',
      ]),
    );
    expect(events).toEqual([{ kind: 'later' }, { kind: 'later', a: [1] }, { kind: 'error', err: 'x' }]);
  });

  it.each([
    ['done with an object for its text', 'event: done\ndata: {"text":{"a":1},"steps":1}\n\n', 'done'],
    ['error with an object for its message', 'event: error\ndata: {"err":{"code":1}}\n\n', 'error'],
    [
      'an invitation of proposals that are no records',
      'event: invite_proposed\ndata: {"proposals":[1,"x"]}\n\n',
      'invite_proposed',
    ],
  ])('%s ends the reply with a failure, what came before delivered', async (_name, frame, kind) => {
    const { events, result } = await chat(sseResponse(['event: assistant\ndata: {"text":"part","step":1}\n\n', frame]));
    expect(events).toEqual([{ kind: 'assistant', text: 'part', step: 1 }]);
    expect((result as { error: Error }).error.message).toBe(invalidChatEventMessage(kind));
  });

  it.each([
    [
      'a tool call without a name and with text for its arguments',
      'event: tool_call\ndata: {"toolCallId":"c","toolName":null,"arguments":"{}","step":1}\n\n',
      'chat: invalid tool_call event dropped (toolName: expected string)',
    ],
    [
      'a graph plan of null',
      'event: graph_spec\ndata: {"runId":"g","plan":null}\n\n',
      'chat: invalid graph_spec event dropped (plan: expected Object)',
    ],
  ])('%s is dropped with a warning and the reply goes on', async (_name, frame, warning) => {
    const warned = warnings();
    const { events, result } = await chat(sseResponse([frame, 'event: done\ndata: {"text":"ok","steps":1}\n\n']));
    expect(events).toEqual([{ kind: 'done', text: 'ok', steps: 1 }]);
    expect(result).toEqual({ text: 'ok' });
    expect(warned()).toEqual([warning]);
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
