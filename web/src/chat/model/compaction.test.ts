import { describe, expect, it, vi } from 'vitest';
import type { ChatCompactView, ChatTurn } from '../../api';
import { onCompactNow, type CompactNowInput } from './compaction';

const TURNS: ChatTurn[] = [
  { id: 't-1', role: 'user', content: 'first' },
  { id: 't-2', role: 'assistant', content: 'answer', tools: [{ toolCallId: 'c1', toolName: 'GetTable' }] },
  { id: 't-3', role: 'user', content: '' },
];

function setup(answer: Promise<ChatCompactView>, extra: Partial<CompactNowInput> = {}) {
  const compactChat = vi.fn(() => answer);
  const setTurns = vi.fn();
  const push = vi.fn();
  const input: CompactNowInput = {
    client: { compactChat },
    turns: TURNS,
    setTurns,
    modelId: 'gpt-4o',
    effectiveWindow: 128_000,
    busy: false,
    guard: { current: false },
    toast: { push },
    ...extra,
  };
  return { input, compactChat, setTurns, push };
}

const answer = (over: Partial<ChatCompactView>): Promise<ChatCompactView> =>
  Promise.resolve({ messages: [], beforeTokens: 0, afterTokens: 0, budget: 0, dropped: 0, ...over });

describe('onCompactNow', () => {
  it('rebuilds the turns from the kept messages and says how far it shrank', async () => {
    const { input, compactChat, setTurns, push } = setup(
      answer({
        messages: [
          { role: 'system', content: 'marker' },
          { role: 'user', content: 'u' },
          { role: 'assistant', content: 'a' },
        ],
        beforeTokens: 12_345,
        afterTokens: 1_234,
        dropped: 2,
      }),
    );
    await onCompactNow(input);
    expect(compactChat).toHaveBeenCalledWith({
      messages: [
        { role: 'user', content: 'first' },
        { role: 'assistant', content: 'answer' },
      ],
      model: 'gpt-4o',
      contextWindow: 128_000,
    });
    const turns = setTurns.mock.calls[0][0] as ChatTurn[];
    expect(turns).toEqual([
      { id: expect.stringMatching(/^compact-r0-\d+$/), role: 'user', content: 'u', pending: false },
      { id: expect.stringMatching(/^compact-r1-\d+$/), role: 'assistant', content: 'a', pending: false },
    ]);
    expect(push).toHaveBeenCalledWith({
      variant: 'info',
      text: `Compacted older messages to stay within the context window (${(12_345).toLocaleString()} → ${(1_234).toLocaleString()} tokens).`,
      durationMs: 6000,
    });
    expect(input.guard.current).toBe(false);
  });

  it('sends neither an empty model nor a window of 0, and keeps the turns when nothing was dropped', async () => {
    const { input, compactChat, setTurns, push } = setup(answer({ dropped: 0 }), { modelId: '', effectiveWindow: 0 });
    await onCompactNow(input);
    expect(compactChat.mock.calls[0]).toEqual([{ messages: expect.any(Array) }]);
    expect(setTurns).not.toHaveBeenCalled();
    expect(push).toHaveBeenCalledWith({
      variant: 'info',
      text: 'Conversation is already within the context window — nothing to compact.',
    });
  });

  it('warns on failure and keeps the turns', async () => {
    const { input, setTurns, push } = setup(Promise.reject(new Error('compact: 500')));
    await onCompactNow(input);
    expect(setTurns).not.toHaveBeenCalled();
    expect(push).toHaveBeenCalledWith({ variant: 'warn', text: 'Compact failed: compact: 500' });
  });

  it.each([
    ['the chat is busy', { busy: true }],
    ['a send holds the guard', { guard: { current: true } }],
    ['the history is empty', { turns: [TURNS[2]] }],
  ])('does nothing while %s', async (_name, extra) => {
    const { input, compactChat } = setup(answer({ dropped: 1 }), extra);
    await onCompactNow(input);
    expect(compactChat).not.toHaveBeenCalled();
  });

  it('holds the guard until the answer is applied', async () => {
    let settle: (view: ChatCompactView) => void = () => {};
    const { input } = setup(new Promise((resolve) => (settle = resolve)));
    const running = onCompactNow(input);
    expect(input.guard.current).toBe(true);
    settle({ messages: [], beforeTokens: 0, afterTokens: 0, budget: 0, dropped: 0 });
    await running;
    expect(input.guard.current).toBe(false);
  });
});
