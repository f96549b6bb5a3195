// @vitest-environment node
// The demo's compaction of a 500-turn history that must lose most of it, against one estimate of
// the same history (the pass the composer's gauge makes on every keystroke). Compaction should
// stay within a few such passes, not one pass per dropped pair.
import { bench, describe } from 'vitest';
import { estimateTokens, type ContextMessage } from '../chat/views';
import { FakeBridgeClient } from './FakeBridgeClient';

const TURNS = 500;
const HISTORY: ContextMessage[] = Array.from({ length: TURNS }, (_, i) => ({
  role: i % 2 ? 'assistant' : 'user',
  content: `Turn ${i}: the condition record of PR00 is missing on PRD for customer 100045. `.repeat(8),
}));
const client = new FakeBridgeClient();

describe(`a ${TURNS}-turn history`, () => {
  bench('one estimate (reference)', () => {
    if (estimateTokens(HISTORY) <= 0) throw new Error('no estimate');
  });

  bench('compactChat to a tenth of it', async () => {
    const view = await client.compactChat({ messages: HISTORY, contextWindow: estimateTokens(HISTORY) / 10 });
    if (view.dropped <= 0) throw new Error('nothing dropped');
  });
});
