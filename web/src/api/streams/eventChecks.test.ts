// Every kind of pushed data × each of its fields given a wrong type: the reader never passes the
// value on as sent. A chat event the turn can do without is dropped with a warning; one that ends
// the turn or holds it for an answer ends the reply with a failure instead.
import type * as v from 'valibot';
import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  BUILD_EVENT_SAMPLE,
  CHAT_EVENT_SAMPLES,
  CODING_RUN_EVENT_SAMPLE,
  CODING_STREAM_FRAME_SAMPLE,
  LOG_ENTRY_SAMPLE,
  STREAM_EVENT_SAMPLES,
} from '../testing/eventSamples';
import { createTestContext, sseResponse } from '../testing/recordingFetch';
import { chatStream, invalidChatEventMessage } from './chat';
import {
  buildEventSchema,
  chatEventSchemas,
  codingRunEventSchema,
  codingStreamFrameSchema,
  logEntrySchema,
  ocrProgressSchema,
  ollamaRuntimeProgressSchema,
  streamEventSchemas,
} from './eventSchemas';
import { CHAT_EVENT_KINDS, type ChatEvent, type StreamEvent } from './events';
import { createLiveSocket } from './liveSocket';
import { openLogStream } from './logStream';
import { installOllamaRuntimeStream, modelDownloadStream } from './progress';
import { resumableRunStream } from './runStream';

type Entries = Record<string, v.GenericSchema & { type: string; wrapped?: { type: string } }>;
type Sample = Record<string, unknown>;

/** The type of an entry as its schema names it, through the optional wrapper. */
function entryType(schema: Entries[string]): { optional: boolean; type: string } {
  const optional = schema.type === 'nullish';
  return { optional, type: optional ? (schema.wrapped?.type ?? '') : schema.type };
}

/**
 * Each field of the record with each value of the wrong type for it: a list and a record for
 * every field that takes neither, and null for a required one. Fields of no fixed shape are left out.
 */
function wrongFields(entries: Entries, skip: readonly string[] = ['kind']): Array<[string, unknown]> {
  const cases: Array<[string, unknown]> = [];
  for (const [field, schema] of Object.entries(entries)) {
    if (skip.includes(field)) continue;
    const { optional, type } = entryType(schema);
    if (type === 'unknown') continue;
    cases.push([field, [7]]);
    if (type !== 'custom') cases.push([field, { x: 1 }]);
    if (!optional) cases.push([field, null]);
  }
  return cases;
}

const entriesOf = (schema: v.GenericSchema) => (schema as unknown as { entries: Entries }).entries;
const withField = (sample: Sample, field: string, value: unknown) => ({ ...sample, [field]: value });

function warnings() {
  const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
  return () => warn.mock.calls.map(([text]) => String(text));
}

afterEach(() => {
  vi.restoreAllMocks();
});

/** Events that end the turn or hold it for an answer: a wrong one ends the reply. */
const TURN_NEEDS = ['done', 'error', 'plan_proposed', 'invite_proposed', 'graph_result', 'budget_pause'];

async function chatOf(frames: string[]) {
  const { ctx } = createTestContext([sseResponse(frames)]);
  const events: ChatEvent[] = [];
  const outcome = await chatStream(ctx, { messages: [] }, (event) => events.push(event)).then(
    (text) => ({ text }),
    (error: Error) => ({ failure: error.message }),
  );
  return { events, outcome };
}

const frameOf = (kind: string, data: unknown) => `event: ${kind}\ndata: ${JSON.stringify(data)}\n\n`;
const END = frameOf('error', { err: 'end' });

describe('chat events', () => {
  it('has a schema for every kind, and every sample passes as it is', async () => {
    expect(Object.keys(chatEventSchemas).sort()).toEqual([...CHAT_EVENT_KINDS].sort());
    for (const kind of CHAT_EVENT_KINDS) {
      const { kind: _kind, ...data } = CHAT_EVENT_SAMPLES[kind];
      const { events } = await chatOf([frameOf(kind, data), END]);
      expect(events[0], kind).toEqual(CHAT_EVENT_SAMPLES[kind]);
    }
  });

  const cases = CHAT_EVENT_KINDS.flatMap((kind) =>
    wrongFields(entriesOf(chatEventSchemas[kind])).map(([field, value]) => ({ kind, field, value })),
  );
  it.each(cases)('$kind with $field = $value is not passed on', async ({ kind, field, value }) => {
    const warned = warnings();
    const { kind: _kind, ...data } = CHAT_EVENT_SAMPLES[kind] as Sample;
    const { events, outcome } = await chatOf([frameOf(kind, withField(data, field, value)), END]);
    if (TURN_NEEDS.includes(kind)) {
      expect(events).toEqual([]);
      expect(outcome).toEqual({ failure: invalidChatEventMessage(kind) });
    } else {
      expect(events).toEqual([{ kind: 'error', err: 'end' }]);
      expect(warned()).toEqual([expect.stringMatching(`^chat: invalid ${kind} event dropped \\(${field}`)]);
    }
  });

  it.each(CHAT_EVENT_KINDS)('%s without a record for its data is not passed on', async (kind) => {
    warnings();
    const { events } = await chatOf([frameOf(kind, null), frameOf(kind, [1]), END]);
    expect(events.filter((event) => event.kind === kind && kind !== 'error')).toEqual([]);
  });

  it('drops the fields no kind has, so nothing but the wire form goes on', async () => {
    const { events } = await chatOf([frameOf('done', { text: 'x', steps: 1, toJSON: 1, extra: { deep: [] } })]);
    expect(events).toEqual([{ kind: 'done', text: 'x', steps: 1 }]);
  });

  it('reads an optional field sent as null as absent', async () => {
    const { events } = await chatOf([frameOf('error', { err: 'x', step: null })]);
    expect(events).toEqual([{ kind: 'error', err: 'x' }]);
  });
});

class FakeWebSocket {
  static last: FakeWebSocket;
  onmessage: ((message: MessageEvent) => void) | null = null;
  constructor(readonly url: string) {
    FakeWebSocket.last = this;
  }
  close() {}
  emit(data: unknown) {
    this.onmessage?.(new MessageEvent('message', { data: typeof data === 'string' ? data : JSON.stringify(data) }));
  }
}

function socketEvents(frames: unknown[]): StreamEvent[] {
  const { ctx } = createTestContext([], { WebSocket: FakeWebSocket as unknown as typeof WebSocket });
  const seen: StreamEvent[] = [];
  createLiveSocket(ctx).subscribe((event) => seen.push(event));
  for (const frame of frames) FakeWebSocket.last.emit(frame);
  return seen;
}

const STREAM_KINDS = Object.keys(streamEventSchemas) as StreamEvent['kind'][];

describe('live socket frames', () => {
  it('passes every sample on as it is', () => {
    expect(socketEvents(STREAM_KINDS.map((kind) => STREAM_EVENT_SAMPLES[kind]))).toEqual(
      STREAM_KINDS.map((kind) => STREAM_EVENT_SAMPLES[kind]),
    );
  });

  // The frame's own field, and each field of the record it carries.
  const cases = STREAM_KINDS.flatMap((kind) => {
    const entries = entriesOf(streamEventSchemas[kind]);
    const sample = STREAM_EVENT_SAMPLES[kind] as Sample;
    const own = wrongFields(entries).map(([field, value]) => ({
      kind,
      field,
      value,
      frame: withField(sample, field, value),
    }));
    const inner = Object.entries(entries).flatMap(([payload, schema]) =>
      payload === 'kind' || !('entries' in schema)
        ? []
        : wrongFields(entriesOf(schema), []).map(([field, value]) => ({
            kind,
            field: `${payload}.${field}`,
            value,
            frame: withField(sample, payload, withField(sample[payload] as Sample, field, value)),
          })),
    );
    return [...own, ...inner];
  });
  it.each(cases)('$kind with $field = $value is dropped with a warning', ({ kind, field, frame }) => {
    const warned = warnings();
    expect(socketEvents([frame])).toEqual([]);
    expect(warned()).toEqual([
      expect.stringMatching(`^live socket: invalid ${kind} event dropped \\(${field.replace('.', '\\.')}[.:]`),
    ]);
  });

  it('ignores a frame of a kind it does not know', () => {
    const warned = warnings();
    expect(socketEvents([{ kind: 'later', x: 1 }, { kind: 7 }, null, [1]])).toEqual([]);
    expect(warned()).toEqual([]);
  });
});

/** Runs a journal stream over one answer of `frames` and gives the items it passed on. */
async function journal(schema: v.GenericSchema, frames: string[]): Promise<unknown[]> {
  const { ctx } = createTestContext([
    sseResponse([...frames, frameOf('snapshot', { lastSeq: 9, phase: 'x' }), frameOf('done', {})]),
  ]);
  const items: unknown[] = [];
  // The snapshot after the frames tells that they were read.
  await new Promise((resolve) => resumableRunStream(ctx, '/api/x', schema, 0, (item) => items.push(item), resolve));
  return items;
}

const RECORDS: Array<[string, v.GenericSchema, Sample]> = [
  ['CodingRunEvent', codingRunEventSchema, CODING_RUN_EVENT_SAMPLE],
  ['CodingStreamFrame', codingStreamFrameSchema, CODING_STREAM_FRAME_SAMPLE],
  ['BuildEvent', buildEventSchema, BUILD_EVENT_SAMPLE],
];

describe('run journal records', () => {
  it.each(RECORDS)('%s: the sample passes as it is', async (_name, schema, sample) => {
    expect(await journal(schema, [frameOf('event', sample)])).toEqual([sample]);
  });

  const cases = RECORDS.flatMap(([name, schema, sample]) =>
    wrongFields(entriesOf(schema), []).map(([field, value]) => ({
      name,
      schema,
      field,
      value,
      record: withField(sample, field, value),
    })),
  );
  it.each(cases)('$name with $field = $value is dropped with a warning', async ({ schema, field, record }) => {
    const warned = warnings();
    expect(await journal(schema, [frameOf('event', record)])).toEqual([]);
    expect(warned()).toEqual([expect.stringMatching(`^/api/x: invalid event frame dropped \\(${field}`)]);
  });
});

class FakeEventSource extends EventTarget {
  static last: FakeEventSource;
  onerror: (() => void) | null = null;
  constructor(readonly url: string) {
    super();
    FakeEventSource.last = this;
  }
  close() {}
  emit(type: string, data: unknown) {
    this.dispatchEvent(new MessageEvent(type, { data: JSON.stringify(data) }));
  }
}

describe('log records', () => {
  const cases = wrongFields(entriesOf(logEntrySchema), []).map(([field, value]) => ({ field, value }));
  it.each(cases)('a record with $field = $value is dropped, live or in the history', ({ field, value }) => {
    const warned = warnings();
    const { ctx } = createTestContext([], { EventSource: FakeEventSource as unknown as typeof EventSource });
    const live: unknown[] = [];
    const histories: unknown[] = [];
    openLogStream(
      ctx,
      (entry) => live.push(entry),
      (history) => histories.push(history),
    );
    const bad = withField(LOG_ENTRY_SAMPLE, field, value);
    FakeEventSource.last.emit('log', bad);
    FakeEventSource.last.emit('log', LOG_ENTRY_SAMPLE);
    FakeEventSource.last.emit('history', [bad, LOG_ENTRY_SAMPLE]);
    expect(live).toEqual([LOG_ENTRY_SAMPLE]);
    expect(histories).toEqual([[LOG_ENTRY_SAMPLE]]);
    expect(warned()).toEqual([
      expect.stringMatching(`^log stream: invalid record dropped \\(${field}`),
      expect.stringMatching(`^log stream: 1 invalid history records dropped \\(first: ${field}`),
    ]);
  });

  it('drops a history that is no list', () => {
    warnings();
    const { ctx } = createTestContext([], { EventSource: FakeEventSource as unknown as typeof EventSource });
    const histories: unknown[] = [];
    openLogStream(
      ctx,
      () => {},
      (history) => histories.push(history),
    );
    FakeEventSource.last.emit('history', { entries: [LOG_ENTRY_SAMPLE] });
    expect(histories).toEqual([]);
  });
});

describe('install progress frames', () => {
  const STREAMS = [
    ['model download', ocrProgressSchema],
    ['runtime install', ollamaRuntimeProgressSchema],
  ] as const;
  const cases = STREAMS.flatMap(([label, schema]) =>
    wrongFields(entriesOf(schema), []).map(([field, value]) => ({ label, field, value })),
  );
  it.each(cases)('$label progress with $field = $value is dropped with a warning', async ({ label, field, value }) => {
    const warned = warnings();
    const { ctx } = createTestContext([
      sseResponse([frameOf('progress', { [field]: value }), frameOf('progress', { percent: 5 })]),
    ]);
    const progress: unknown[] = [];
    const onProgress = (p: unknown) => progress.push(p);
    await (label === 'model download'
      ? modelDownloadStream(ctx, 'm', onProgress)
      : installOllamaRuntimeStream(ctx, onProgress));
    expect(progress).toEqual([{ percent: 5 }]);
    expect(warned()).toEqual([expect.stringMatching(`^${label}: invalid progress frame dropped \\(${field}`)]);
  });
});

describe('data past the limits of depth and string length', () => {
  const deep = (levels: number) => '['.repeat(levels) + ']'.repeat(levels);
  const deepArguments = `{"toolCallId":"c","toolName":"GetTable","arguments":{"a":${deep(100_000)}},"step":1}`;
  const done = frameOf('done', { text: 'ok', steps: 1 });

  it('a tool call whose arguments nest 100,000 levels is dropped with a warning; the reply goes on', async () => {
    const warned = warnings();
    const { events, outcome } = await chatOf([`event: tool_call\ndata: ${deepArguments}\n\n`, done]);
    expect(events).toEqual([{ kind: 'done', text: 'ok', steps: 1 }]);
    expect(outcome).toEqual({ text: 'ok' });
    expect(warned()).toEqual([expect.stringMatching(/^chat: invalid tool_call event dropped \(nested deeper than/)]);
  });

  it('a text of 17 MiB in one event is dropped with a warning', async () => {
    const warned = warnings();
    const long = 'x'.repeat(17 * 1024 * 1024);
    const { events } = await chatOf([frameOf('assistant', { text: long, step: 1 }), done]);
    expect(events.map((event) => event.kind)).toEqual(['done']);
    expect(warned()).toEqual([expect.stringMatching(/^chat: invalid assistant event dropped \(a string longer than/)]);
  });

  it('a done nested 100,000 levels ends the reply with a failure', async () => {
    const { outcome } = await chatOf([`event: done\ndata: {"text":"x","steps":1,"a":${deep(100_000)}}\n\n`]);
    expect(outcome).toEqual({ failure: invalidChatEventMessage('done') });
  });

  it('a socket frame, a journal record and a log record nested 100,000 levels are dropped with a warning', async () => {
    const warned = warnings();
    expect(socketEvents([`{"kind":"event","event":${deep(100_000)}}`])).toEqual([]);
    expect(
      await journal(codingRunEventSchema, [`event: event\ndata: {"seq":1,"detail":${deep(100_000)}}\n\n`]),
    ).toEqual([]);
    const { ctx } = createTestContext([], { EventSource: FakeEventSource as unknown as typeof EventSource });
    const live: unknown[] = [];
    openLogStream(ctx, (entry) => live.push(entry));
    FakeEventSource.last.dispatchEvent(new MessageEvent('log', { data: deep(100_000) }));
    expect(live).toEqual([]);
    expect(warned()).toEqual([
      expect.stringMatching(/^live socket: frame dropped \(nested deeper than/),
      expect.stringMatching(/^event stream: event frame dropped \(nested deeper than/),
      expect.stringMatching(/^log stream: log frame dropped \(nested deeper than/),
    ]);
  });
});
