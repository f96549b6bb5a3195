// The demo's compaction of a 500-turn history that must lose most of it, against one estimate of
// the same history (the pass the composer's gauge makes on every keystroke). Compaction should
// stay within a few such passes, not one pass per dropped pair.
import { estimateTokens, type ContextMessage } from '../chat/views';
import { benchInRounds } from '../testing/benchRounds';
import { FakeBridgeClient } from './FakeBridgeClient';

const TURNS = 500;
const HISTORY: ContextMessage[] = Array.from({ length: TURNS }, (_, i) => ({
  role: i % 2 ? 'assistant' : 'user',
  content: `Turn ${i}: the condition record of PR00 is missing on PRD for customer 100045. `.repeat(8),
}));
const client = new FakeBridgeClient();

benchInRounds(
  `a ${TURNS}-turn history`,
  {
    label: 'compactChat to a tenth of it',
    run: async () => {
      const view = await client.compactChat({ messages: HISTORY, contextWindow: estimateTokens(HISTORY) / 10 });
      if (view.dropped <= 0) throw new Error('nothing dropped');
    },
  },
  {
    label: 'one estimate (reference)',
    run: () => {
      if (estimateTokens(HISTORY) <= 0) throw new Error('no estimate');
    },
  },
);
