// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { ChatEvent, ChatTurn } from '../../api';
import { foldTurn, foldTurnEvents } from './foldChatEvent';
import { beforeNextFrame, runReply, type ReplyEnv } from './runReply';
import type { TurnsUpdate } from './chatTurns';

const PENDING: ChatTurn = { id: 't-a', role: 'assistant', content: '', pending: true, tools: [] };

const text = (t: string): ChatEvent => ({ kind: 'assistant', text: t, step: 1 });
const call: ChatEvent = { kind: 'tool_call', toolCallId: 'c1', toolName: 'GetTable', arguments: {}, step: 1 };
const result: ChatEvent = {
  kind: 'tool_result',
  toolCallId: 'c1',
  toolName: 'GetTable',
  result: 'rows',
  isError: false,
  denied: false,
  step: 1,
};
const done: ChatEvent = { kind: 'done', text: '', steps: 1 };
const usage: ChatEvent = { kind: 'usage', promptTokens: 1, completionTokens: 1, totalTokens: 2 };

/** A reply whose stream and frames the test drives by hand. */
function reply() {
  let turns: ChatTurn[] = [{ id: 't-u', role: 'user', content: 'go' }, PENDING];
  const frames: (() => void)[] = [];
  let emit!: (event: ChatEvent) => void;
  let settle!: { resolve(): void; reject(err: unknown): void };
  const writes = vi.fn();
  const effects = vi.fn();
  const env: ReplyEnv = {
    chatId: 'c1',
    streamChat: (_chatId, _request, onEvent) =>
      new Promise<string>((resolve, reject) => {
        emit = onEvent;
        settle = { resolve: () => resolve(''), reject };
      }),
    setTurns: (update: TurnsUpdate) => {
      writes();
      turns = typeof update === 'function' ? update(turns) : update;
    },
    autoSkillEnabled: false,
    onEffects: effects,
    nextFrame: (publish) => frames.push(publish),
  };
  const running = runReply(env, PENDING.id, { messages: [{ role: 'user', content: 'go' }] });
  const frame = () => frames.splice(0).forEach((publish) => publish());
  return {
    running,
    emit: (e: ChatEvent) => emit(e),
    settle: () => settle,
    frame,
    writes,
    effects,
    turn: () => turns[1],
  };
}

describe('foldTurnEvents', () => {
  it.each<[string, ChatEvent[]]>([
    ['text alone', [text('a'), text('b'), text('c')]],
    ['text around tool calls', [text('a'), call, text('b'), result, text('c'), text('d')]],
    ['an ending that replaces the text', [text('a'), { kind: 'done', text: 'final', steps: 1 }, text('late')]],
    ['no events', []],
    ['empty texts', [text(''), text('')]],
    [
      'text before and after usage, a plan on the text so far',
      [text('a'), usage, text('b'), { kind: 'plan_proposed', text: '', step: 1 }],
    ],
  ])('%s: folds as one event after the other', (_name, events) => {
    expect(foldTurnEvents(PENDING, events)).toEqual(events.reduce(foldTurn, PENDING));
  });
});

describe('runReply', () => {
  it('writes the turn once per frame with every event that arrived since', async () => {
    const r = reply();
    r.emit(text('The '));
    r.emit(call);
    r.emit(text('answer'));
    expect(r.turn()).toBe(PENDING);
    r.frame();
    expect(r.turn()).toMatchObject({ content: 'The answer', tools: [{ toolCallId: 'c1' }], pending: true });
    const writes = r.writes.mock.calls.length;
    r.frame();
    expect(r.writes).toHaveBeenCalledTimes(writes);
    r.emit(result);
    r.frame();
    expect(r.turn().tools?.[0].result).toBe('rows');
    r.settle().resolve();
    await r.running;
  });

  it('loses and reorders nothing, wherever the frames fall', async () => {
    const events = [text('a'), call, text('b'), usage, result, text('c'), done];
    for (let cut = 0; cut <= events.length; cut++) {
      const r = reply();
      events.forEach((event, i) => {
        if (i === cut) r.frame();
        r.emit(event);
      });
      r.settle().resolve();
      await r.running;
      expect(r.turn()).toEqual(events.reduce(foldTurn, PENDING));
    }
  });

  it('writes the events of an unfinished frame when the stream ends', async () => {
    const r = reply();
    r.emit(text('all of it'));
    r.emit(done);
    // An event's effects do not wait for the frame.
    expect(r.effects).toHaveBeenLastCalledWith({ announcement: 'Reply ready.' });
    r.settle().resolve();
    await r.running;
    expect(r.turn()).toMatchObject({ content: 'all of it', pending: false });
    expect(r.turn().error).toBeUndefined();
  });

  it.each([
    ['a stop keeps the partial text', new DOMException('Aborted', 'AbortError'), { stopped: true }],
    ['a failure keeps the partial text', new Error('chat: 502'), { error: 'chat: 502' }],
  ])('%s', async (_name, err, expected) => {
    const r = reply();
    r.emit(text('partial'));
    r.settle().reject(err);
    await r.running;
    expect(r.turn()).toMatchObject({ content: 'partial', pending: false, ...expected });
  });
});

describe('beforeNextFrame', () => {
  afterEach(() => {
    vi.useRealTimers();
  });

  it('runs once at the next frame, or after a while in a page that draws no frames', () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'requestAnimationFrame', 'cancelAnimationFrame'] });
    const atFrame = vi.fn();
    beforeNextFrame(atFrame);
    vi.advanceTimersToNextFrame();
    vi.advanceTimersByTime(250);
    expect(atFrame).toHaveBeenCalledTimes(1);

    const hidden = vi.fn();
    const frame = vi.spyOn(globalThis, 'requestAnimationFrame').mockImplementation(() => 0);
    beforeNextFrame(hidden);
    vi.advanceTimersByTime(250 - 1);
    expect(hidden).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(hidden).toHaveBeenCalledTimes(1);
    frame.mockRestore();
  });
});
