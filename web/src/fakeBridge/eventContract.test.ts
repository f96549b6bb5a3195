// The demo engine's pushed data passes the checks the engine's does, field for field: every chat
// event of its scripts, every live event, journal record, snapshot, log record and progress frame
// is read by its kind's schema into exactly what the demo sent.
import * as v from 'valibot';
import { describe, expect, it } from 'vitest';
import {
  buildEventSchema,
  chatEventSchemas,
  codingRunEventSchema,
  codingStreamFrameSchema,
  logEntrySchema,
  ocrProgressSchema,
  ollamaRuntimeProgressSchema,
  runStreamSnapshotSchema,
  streamEventSchemas,
} from '../api/streams/eventSchemas';
import type { ChatEvent, StreamEvent } from '../api/streams/events';
import type { ChatRequest } from '../api/types/chat';
import { FakeBridgeClient } from './FakeBridgeClient';
import type { FakeBridgeOptions } from './options';

/** The value as its schema reads it is the value itself: nothing wrong, nothing the schema leaves out. */
function expectWireForm(schema: v.GenericSchema, value: unknown, what: string) {
  const read = v.safeParse(schema, value);
  expect(read.issues, what).toBeUndefined();
  expect(read.output, what).toEqual(value);
}

const ask = (content: string, extra: Partial<ChatRequest> = {}): ChatRequest => ({
  messages: [{ role: 'user', content }],
  ...extra,
});

async function chatEvents(request: ChatRequest, options: FakeBridgeOptions = {}): Promise<ChatEvent[]> {
  const events: ChatEvent[] = [];
  await new FakeBridgeClient(options).chat(request, (event) => events.push(event));
  return events;
}

describe('demo engine events', () => {
  it.each<[string, ChatRequest, FakeBridgeOptions?]>([
    ['the default turn', ask('Read T001')],
    ['a turn on two systems', ask('Read T001', { systemIds: ['DEV', 'QAS'] })],
    ['plan mode', ask('Plan it', { planMode: true })],
    ['an invitation', ask('Jobs?'), { chatInvite: true }],
    ['the agent-graph command', ask('/graph check the close')],
  ])('every chat event of %s has its wire form', async (_name, request, options) => {
    const events = await chatEvents(request, options);
    expect(events.length).toBeGreaterThan(0);
    for (const event of events) expectWireForm(chatEventSchemas[event.kind], event, event.kind);
  });

  it('every live event of the connect scripts and of a state change has its wire form', async () => {
    const client = new FakeBridgeClient();
    const events: StreamEvent[] = [];
    client.subscribe((event) => events.push(event));
    await client.connectSystem({ runId: 'run-1' });
    await client.resolveSystemURL({ runId: 'run-2', host: 'sap.example' });
    client.setState('restarting');
    expect(new Set(events.map((event) => event.kind))).toEqual(new Set(['connect-progress', 'state']));
    for (const event of events) expectWireForm(streamEventSchemas[event.kind], event, event.kind);
  });

  it.each([
    [
      'coding run events',
      codingRunEventSchema,
      (c: FakeBridgeClient, on: (i: unknown) => void, end: () => void) =>
        c.streamCodingRunEvents('run-demo', 0, on, end),
    ],
    [
      'coding run console',
      codingStreamFrameSchema,
      (c: FakeBridgeClient, on: (i: unknown) => void, end: () => void) => c.streamCodingRun('run-demo', 0, on, end),
    ],
    [
      'build run events',
      buildEventSchema,
      (c: FakeBridgeClient, on: (i: unknown) => void, end: () => void) =>
        c.streamBuildRunEvents('build-demo-1', 0, on, end),
    ],
  ])('every record and the snapshot of the %s journal have their wire form', async (_name, schema, follow) => {
    const items: unknown[] = [];
    const snapshot = await new Promise<unknown>((resolve) =>
      follow(new FakeBridgeClient(), (item) => items.push(item), resolve as () => void),
    );
    expect(items.length).toBeGreaterThan(0);
    for (const item of items) expectWireForm(schema, item, JSON.stringify(item));
    expectWireForm(runStreamSnapshotSchema, snapshot, 'snapshot');
  });

  it('every log record, in the history and live, has its wire form', async () => {
    const client = new FakeBridgeClient();
    client.pushLog({ level: 'warn', msg: 'engine slow' });
    const history: unknown[] = [];
    const live: unknown[] = [];
    client.streamLogs(
      (entry) => live.push(entry),
      (entries) => history.push(...entries),
    );
    await client.postLogs([{ id: 'fe-1', ts: 1, level: 'info', src: 'frontend', msg: 'page' }]);
    client.pushLog({ level: 'error', msg: 'engine down' });
    expect(history).toHaveLength(1);
    expect(live).toHaveLength(2);
    for (const entry of [...history, ...live]) expectWireForm(logEntrySchema, entry, JSON.stringify(entry));
  });

  it('every progress frame of a model download and the runtime install has its wire form', async () => {
    const client = new FakeBridgeClient();
    const downloads: unknown[] = [];
    const installs: unknown[] = [];
    await client.modelDownload('qwen:7b', (frame) => downloads.push(frame));
    await client.installOllamaRuntime((frame) => installs.push(frame));
    expect(downloads.length).toBeGreaterThan(0);
    expect(installs.length).toBeGreaterThan(0);
    for (const frame of downloads) expectWireForm(ocrProgressSchema, frame, JSON.stringify(frame));
    for (const frame of installs) expectWireForm(ollamaRuntimeProgressSchema, frame, JSON.stringify(frame));
  });
});
