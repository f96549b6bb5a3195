import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { ChatEvent } from '../api/streams/events';
import type { ChatRequest } from '../api/types/chat';
import { FakeBridgeClient } from './FakeBridgeClient';
import type { FakeBridgeOptions } from './options';

const ask = (content: string, extra: Partial<ChatRequest> = {}): ChatRequest => ({
  messages: [{ role: 'user', content }],
  ...extra,
});

async function run(options: FakeBridgeOptions, request: ChatRequest, signal?: AbortSignal) {
  const client = new FakeBridgeClient(options);
  const events: ChatEvent[] = [];
  const answer = await client.chat(request, (e) => events.push(e), signal);
  return { client, events, answer, kinds: events.map((e) => e.kind) };
}

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

describe('demo chat script', () => {
  it('answers the default turn with the page-visible estimate doubled and the auto-chosen skill', async () => {
    const { client, events, answer, kinds } = await run({}, ask('Show the company codes'));
    expect(kinds).toEqual(['meta', 'prompt_estimate', 'tool_call', 'tool_result', 'usage', 'done']);
    expect(events[0]).toMatchObject({
      skillIds: [],
      agentIds: [],
      autoActivatedSkill: { id: 'system-health-check', title: 'System Health Check', confidence: 0.86 },
    });
    // 3 + 4 + ceil(22 / 4) = 13, doubled.
    expect(events[1]).toEqual({ kind: 'prompt_estimate', tokens: 26, contextWindow: 100_000, model: 'gpt-4o-mini' });
    expect(answer).toBe('T001 has 2 company codes.');
    expect(client.lastChatRequest).toEqual(ask('Show the company codes'));
  });

  it('routes to the named systems and counts against the model window', async () => {
    const { events } = await run({}, ask('x', { systemIds: ['QAS', 'DEV'], model: 'gpt-4-0613', skillIds: ['k'] }));
    expect(events[0]).toMatchObject({ systemIds: ['QAS', 'DEV'], skillIds: ['k'] });
    expect(events[0]).not.toHaveProperty('autoActivatedSkill');
    expect(events[1]).toMatchObject({ contextWindow: 8_192, model: 'gpt-4-0613' });
    expect(events[2]).toMatchObject({ kind: 'tool_call', systemId: 'QAS' });
    expect(events[3]).toMatchObject({ kind: 'tool_result', systemId: 'QAS' });
  });

  it.each([
    ['plan mode', {}, ask('x', { planMode: true }), 'plan_proposed'],
    ['an invitation when nothing is attached', { chatInvite: true }, ask('x'), 'invite_proposed'],
  ])('ends with %s and answers nothing', async (_name, options, request, last) => {
    const { events, answer, kinds } = await run(options, request);
    expect(kinds.at(-1)).toBe(last);
    expect(kinds).not.toContain('done');
    expect(answer).toBe('');
    if (last === 'invite_proposed') {
      expect(events.at(-1)).toMatchObject({
        proposals: [{ kind: 'skill', id: 'system-health-check', confidence: 0.86 }],
      });
    }
  });

  it('answers normally once the invited skill is attached', async () => {
    const { kinds } = await run({ chatInvite: true }, ask('x', { skillIds: ['system-health-check'] }));
    expect(kinds.at(-1)).toBe('done');
  });

  it('runs the graph command, but not the bare word', async () => {
    const graph = await run({ chatPaced: true, chatEvents: [] }, ask('  /graph find the pricing owner '));
    expect(graph.events).toHaveLength(14);
    expect(graph.events[1]).toMatchObject({
      kind: 'graph_spec',
      runId: 'graph-demo-0001',
      plan: { objective: 'find the pricing owner' },
    });
    expect(graph.answer).toBe('Synthesized answer for: find the pricing owner');
    expect(graph.kinds.slice(-2)).toEqual(['graph_result', 'done']);
    expect((await run({}, ask('/graph'))).kinds.at(-1)).toBe('done');
  });

  it('paces the default script: answer chunks before done, 450 ms after the tool call, 1,170 ms in all', async () => {
    const client = new FakeBridgeClient({ chatPaced: true });
    const events: ChatEvent[] = [];
    const delivered: [string, number][] = [];
    const start = Date.now();
    const answer = client.chat(ask('x'), (e) => {
      events.push(e);
      delivered.push([e.kind, Date.now() - start]);
    });
    await vi.advanceTimersByTimeAsync(1170);
    await expect(answer).resolves.toBe('T001 has 2 company codes.');
    expect(delivered).toEqual([
      ['meta', 0],
      ['prompt_estimate', 120],
      ['tool_call', 240],
      ['tool_result', 690],
      ['usage', 810],
      ['assistant', 930],
      ['assistant', 1050],
      ['done', 1170],
    ]);
    expect(events.filter((e) => e.kind === 'assistant').map((e) => (e as { text: string }).text)).toEqual([
      'T001 has 2 c',
      'ompany codes.',
    ]);
  });

  it('fails at once when aborted in the pause after a tool call, keeping what was delivered', async () => {
    const client = new FakeBridgeClient({ chatPaced: true });
    const controller = new AbortController();
    const events: ChatEvent[] = [];
    const answer = client.chat(ask('x'), (e) => events.push(e), controller.signal);
    const outcome = answer.catch((err: unknown) => err);
    await vi.advanceTimersByTimeAsync(240);
    expect(events.at(-1)?.kind).toBe('tool_call');
    controller.abort();
    await expect(outcome).resolves.toMatchObject({ name: 'AbortError', message: 'Aborted' });
    expect(events).toHaveLength(3);
  });

  it('a paced plan has no answer chunks and answers nothing', async () => {
    const client = new FakeBridgeClient({ chatPaced: true });
    const events: ChatEvent[] = [];
    const answer = client.chat(ask('x', { planMode: true }), (e) => events.push(e));
    await vi.advanceTimersByTimeAsync(2000);
    await expect(answer).resolves.toBe('');
    expect(events.map((e) => e.kind)).not.toContain('assistant');
  });

  it('delivers the chatEvents option as given, neither paced nor routed', async () => {
    const chatEvents: ChatEvent[] = [
      { kind: 'tool_call', toolCallId: 'x', toolName: 'T', arguments: {}, step: 1 },
      { kind: 'done', text: 'given', steps: 1 },
    ];
    const { events, answer } = await run({ chatEvents, chatPaced: true }, ask('x', { systemIds: ['QAS'] }));
    expect(events).toEqual(chatEvents);
    expect(answer).toBe('given');
  });

  it('holds the stream open until the caller aborts', async () => {
    const client = new FakeBridgeClient({ chatBlock: true });
    const controller = new AbortController();
    const events: ChatEvent[] = [];
    const answer = client.chat(ask('x'), (e) => events.push(e), controller.signal).catch((err: unknown) => err);
    await vi.advanceTimersByTimeAsync(10_000);
    expect(events.at(-1)?.kind).toBe('done');
    controller.abort();
    await expect(answer).resolves.toMatchObject({ name: 'AbortError' });
  });

  it('opens the first brief questions in build mode, then follows up', async () => {
    const client = new FakeBridgeClient();
    await client.startBrief({ projectId: 'p1' });
    const build = ask('x', { buildMode: true, projectId: 'p1' });
    const texts: string[] = [];
    for (let turn = 0; turn < 2; turn += 1) texts.push(await client.chat(build, () => {}));
    expect(texts[0]).toMatch(/^I'll help you build a complete specification/);
    expect(texts[1]).toMatch(/^Got it\. I've updated the specification/);
    const session = await client.getBriefState('p1');
    expect(session.questions.map((q) => [q.id, q.category, q.blocking, q.status])).toEqual([
      ['q-1', 'goals', true, 'open'],
      ['q-2', 'actors', true, 'open'],
    ]);
    expect(session.version).toBe(2);
    expect(await client.chat(ask('x', { buildMode: true, projectId: 'other' }), () => {})).toMatch(
      /^Here's a starter spec/,
    );
  });
});

describe('demo uploads', () => {
  const withOCR = { settings: { providers: [], ocr: { enabled: true } } };
  it.each([
    ['a text file', new File(['hello'], 'notes.txt', { type: 'text/plain' }), withOCR, 'hello', false],
    ['a PNG with OCR on, read as binary', new File(['\x89PNG junk'], 'scan.PNG'), withOCR, '', true],
    ['a PDF with OCR on', new File(['%PDF'], 'x', { type: 'application/pdf' }), withOCR, '', true],
    ['an image with OCR off', new File([], 'scan.png', { type: 'image/png' }), {}, '', false],
    ['an unknown binary', new File([], 'blob.bin'), withOCR, '', false],
  ])('%s', async (_label, file, options, text, ocrPending) => {
    const attachment = await new FakeBridgeClient(options).uploadFile(file);
    expect(attachment).toMatchObject({ id: 'att-fake12345678', name: file.name, size: file.size, text, ocrPending });
  });

  it('gives every upload its own id and cuts text at 4,096 characters', async () => {
    const client = new FakeBridgeClient();
    const first = await client.uploadFile(new File(['x'.repeat(5000)], 'big.txt'));
    const second = await client.uploadFile(new File(['y'], 'small.txt'));
    expect(first.text).toHaveLength(4096);
    expect([first.id, second.id]).toEqual(['att-fake12345678', 'att-fake12345679']);
  });
});

describe('demo compaction', () => {
  const message = (i: number) => ({
    role: i % 2 ? ('assistant' as const) : ('user' as const),
    content: String(i).repeat(40),
  });

  it('drops the oldest pairs until the rest fits, marking the cut', async () => {
    const messages = [0, 1, 2, 3, 4, 5].map(message);
    const view = await new FakeBridgeClient().compactChat({ messages, contextWindow: 50 });
    expect(view.messages).toEqual([
      { role: 'system', content: "[orvia: earlier conversation compacted to fit the model's context window]" },
      messages[4],
      messages[5],
    ]);
    expect(view).toMatchObject({ beforeTokens: 87, afterTokens: 54, budget: 50, dropped: 3 });
  });

  it('keeps a leading system message in front and a list that fits as it is', async () => {
    const system = { role: 'system' as const, content: 'rules' };
    const messages = [system, ...[0, 1, 2].map(message)];
    const tight = await new FakeBridgeClient().compactChat({ messages, contextWindow: 40 });
    expect(tight.messages.map((m) => m.content.slice(0, 6))).toEqual(['rules', '[orvia', '222222']);
    const roomy = await new FakeBridgeClient().compactChat({ messages, model: 'gpt-4o' });
    expect(roomy).toMatchObject({ messages, budget: 128_000, dropped: 0 });
    const single = [{ role: 'user' as const, content: 'x'.repeat(400) }];
    expect(await new FakeBridgeClient().compactChat({ messages: single, contextWindow: 10 })).toMatchObject({
      messages: single,
      beforeTokens: 107,
      afterTokens: 107,
      dropped: 0,
    });
  });
});
