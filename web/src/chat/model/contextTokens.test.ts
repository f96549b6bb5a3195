import { describe, expect, it, vi } from 'vitest';
import type { ChatTurn } from '../../api';
import {
  calibratedEstimate,
  calibrateRatio,
  compactionNotice,
  contextGauge,
  contextWindow,
  estimateTokens,
  formatContextLabel,
  utf8Length,
} from './contextTokens';

describe('estimateTokens', () => {
  it.each([
    ['no messages', [], 3],
    ['4 ASCII letters', ['abcd'], 8],
    ['5 ASCII letters', ['abcde'], 9],
    ['two characters of 3 bytes each', ['日本'], 9],
    ['an empty message', [''], 7],
    ['two messages', ['abcd', 'abcde'], 14],
  ])('counts %s', (_name, contents, expected) => {
    expect(estimateTokens(contents.map((content) => ({ role: 'user' as const, content })))).toBe(expected);
  });
});

describe('utf8Length', () => {
  it.each([
    ['nothing', ''],
    ['ASCII', 'SELECT * FROM a005'],
    ['two-byte letters', 'Größe à côté'],
    ['three-byte characters', '日本語 €'],
    ['a pair of surrogates', 'rocket 🚀 and 𝄞'],
    ['a lone high surrogate', 'a\ud83db'],
    ['a lone low surrogate', 'a\ude80b'],
    ['a high surrogate at the end', 'end\ud83d'],
    ['a low surrogate before its high one', '\ude80\ud83d'],
  ])('counts %s as an encoder does', (_name, text) => {
    expect(utf8Length(text)).toBe(new TextEncoder().encode(text).length);
  });

  it('counts without encoding, however long the text', () => {
    const encode = vi.spyOn(TextEncoder.prototype, 'encode');
    estimateTokens([{ role: 'assistant', content: 'a long reply '.repeat(10_000) }]);
    expect(encode).not.toHaveBeenCalled();
  });
});

describe('contextWindow', () => {
  it.each([
    ['GPT-4o-mini', 128_000],
    ['  gpt-4o  ', 128_000],
    ['gpt-4-0613', 8_192],
    ['gpt-4-turbo', 128_000],
    ['gpt-4.1-mini', 1_000_000],
    ['o4-mini', 200_000],
    ['claude-3-5-sonnet', 200_000],
    ['mistral-large-latest', 128_000],
    ['mistral:7b', 32_000],
    ['deepseek-chat', 64_000],
    ['openai/gpt-4o', 100_000],
    ['', 100_000],
    ['demo-model-a', 100_000],
  ])('gives %s %d tokens', (id, expected) => {
    expect(contextWindow(id)).toBe(expected);
  });
});

describe('ratios', () => {
  it.each([
    [0.004, '0%'],
    [0.42, '42%'],
    [1.234, '123%'],
    [Number.NaN, '0%'],
    [-1, '0%'],
  ])('labels %s as %s', (ratio, label) => {
    expect(formatContextLabel(ratio)).toBe(label);
  });

  it.each([
    [1000, 100, 4],
    [50, 100, 0.5],
    [1, 100, 0.25],
    [Number.NaN, 100, 1],
    [0, 100, 1],
    [100, 0, 1],
  ])('calibrates %s against %s to %s', (real, estimate, ratio) => {
    expect(calibrateRatio(real, estimate)).toBe(ratio);
  });

  it.each([
    [100, 1.5, 150],
    [0, 2, 0],
    [Number.POSITIVE_INFINITY, 1, 0],
    [100, Number.NaN, 0],
  ])('scales %s by %s to %s', (raw, ratio, expected) => {
    expect(calibratedEstimate(raw, ratio)).toBe(expected);
  });
});

describe('compactionNotice', () => {
  it.each([
    [
      { phase: 'reactive', beforeTokens: 124_000, afterTokens: 60_400 },
      {
        variant: 'warn',
        durationMs: 7000,
        text: 'Context limit exceeded — recovered the turn by summarizing older messages (124k → 60k tokens).',
      },
    ],
    [{ phase: 'proactive' }, { variant: 'info', text: 'Summarized older messages to stay within the context window.' }],
    [
      { phase: 'proactive', beforeTokens: 900, afterTokens: 400 },
      { variant: 'info', text: 'Summarized older messages to stay within the context window (900 → 400 tokens).' },
    ],
    [
      { phase: 'proactive', beforeTokens: 900 },
      { variant: 'info', text: 'Summarized older messages to stay within the context window.' },
    ],
  ] as const)('reads %o', (event, toast) => {
    expect(compactionNotice({ kind: 'compacted', ...event })).toEqual(toast);
  });
});

describe('contextGauge', () => {
  const turns: ChatTurn[] = [
    { id: '1', role: 'user', content: 'abcd', usage: { promptTokens: 1, completionTokens: 2, totalTokens: 3 } },
    { id: '2', role: 'assistant', content: 'abcd', promptEstimate: { tokens: 10, contextWindow: 50_000 } },
    {
      id: '3',
      role: 'assistant',
      content: 'failed',
      error: 'x',
      usage: { promptTokens: 10, completionTokens: 20, totalTokens: 30 },
    },
  ];

  it('counts history, draft and attachment texts against the last engine window', () => {
    const gauge = contextGauge({
      modelId: 'gpt-4o',
      turns,
      draft: 'ab',
      attachments: [{ text: 'cd' }, {}],
      calibrationRatio: 2,
    });
    // priming 3, two history messages of 5, the draft "ab\ncd" (5 bytes) 6: 19, doubled.
    expect(gauge).toEqual({
      modelId: 'gpt-4o',
      effectiveWindow: 50_000,
      calibrated: true,
      usage: { promptTokens: 11, completionTokens: 22, totalTokens: 33 },
      tokenCount: 38,
    });
  });

  it('counts a turn again once its text or failure changes', () => {
    const streaming: ChatTurn = { id: '4', role: 'assistant', content: 'abcd', pending: true };
    const gauge = (chat: ChatTurn[]) =>
      contextGauge({ modelId: 'gpt-4o', turns: chat, draft: '', attachments: [], calibrationRatio: 1 }).tokenCount;
    const before = gauge([...turns, streaming]);
    expect(before).toBe(estimateTokens([{ role: 'user', content: '' }]) + 5 + 5 + 5);
    // The same turn objects, as a fold that writes into the streaming turn hands them on.
    streaming.content = 'abcd'.repeat(5);
    expect(gauge([...turns, streaming])).toBe(before + 4);
    streaming.error = 'failed';
    expect(gauge([...turns, streaming])).toBe(before - 5);
  });

  it('keeps the count of a finished turn, never of the streaming one', () => {
    const finished: ChatTurn = { id: '4', role: 'user', content: 'abcd' };
    const streaming: ChatTurn = { id: '5', role: 'assistant', content: 'abcd', pending: true };
    const kept = vi.spyOn(WeakMap.prototype, 'set');
    contextGauge({ modelId: 'gpt-4o', turns: [finished, streaming], draft: '', attachments: [], calibrationRatio: 1 });
    const keys = kept.mock.calls.map(([key]) => key);
    expect(keys).toContain(finished);
    expect(keys).not.toContain(streaming);
  });

  it('falls back to the table window, uncalibrated and without usage', () => {
    const gauge = contextGauge({ modelId: 'gpt-4-0613', turns: [], draft: '', attachments: [], calibrationRatio: 1 });
    expect(gauge).toEqual({
      modelId: 'gpt-4-0613',
      effectiveWindow: 8_192,
      calibrated: false,
      usage: undefined,
      tokenCount: 7,
    });
  });
});
