// Folding a reply's stream into the chat's turns against only parsing its frames: 10,000 recorded
// frames of paced replies, long answer chunks, tool calls and results. The fold should stay
// within three times the bare parse.
import type { ChatEvent, ChatRequest, ChatTurn } from '../../api';
import { benchInRounds } from '../../testing/benchRounds';
import { chatEventEffects, foldTurn } from './foldChatEvent';
import { assistantTurn, updateTurn, userTurn } from './sendPipeline';

const FRAMES = 10_000;
const LONG_CHUNK = 'The condition record of PR00 is missing on PRD for customer 100045; '.repeat(30);

function reply(n: number): ChatEvent[] {
  const call = `c${n}`;
  return [
    { kind: 'meta', personaId: 'read-write', scope: 'code', model: 'stub', skillIds: [], agentIds: [] },
    { kind: 'prompt_estimate', tokens: 640, contextWindow: 128_000, model: 'gpt-4o' },
    {
      kind: 'tool_call',
      toolCallId: call,
      toolName: 'GetTable',
      arguments: { table_name: 'T001', fields: ['BUKRS', 'BUTXT'] },
      step: 1,
    },
    {
      kind: 'tool_result',
      toolCallId: call,
      toolName: 'GetTable',
      result: 'BUKRS=1000,1100;'.repeat(200),
      isError: false,
      denied: false,
      step: 1,
    },
    { kind: 'usage', promptTokens: 320, completionTokens: 18, totalTokens: 338, step: 1 },
    ...Array.from({ length: 12 }, (): ChatEvent => ({ kind: 'assistant', text: LONG_CHUNK, step: 2 })),
    { kind: 'assistant', text: 'T001 has 2', step: 2 },
    { kind: 'assistant', text: ' company codes.', step: 2 },
    { kind: 'done', text: 'T001 has 2 company codes.', steps: 2 },
  ];
}

/** Each reply's frames, recorded as the stream reader receives them. */
const RECORDED: string[][] = [];
for (let n = 0, count = 0; count < FRAMES; n += 1) {
  const frames = reply(n)
    .slice(0, FRAMES - count)
    .map((event) => JSON.stringify(event));
  RECORDED.push(frames);
  count += frames.length;
}

const REQUEST: ChatRequest = { messages: [{ role: 'user', content: 'Show the company codes' }] };
const CONTEXT = { request: REQUEST, sendBasis: 13, autoSkillEnabled: true };

benchInRounds(
  '10,000 chat-stream frames',
  {
    label: 'parse and fold into the turns',
    run: () => {
      let turns: ChatTurn[] = [];
      for (const frames of RECORDED) {
        const turn = assistantTurn();
        turns = [...turns, userTurn('Show the company codes'), turn];
        for (const frame of frames) {
          const event = JSON.parse(frame) as ChatEvent;
          turns = updateTurn(turns, turn.id, (t) => foldTurn(t, event));
          chatEventEffects(event, CONTEXT);
        }
      }
    },
  },
  {
    label: 'JSON.parse only',
    run: () => {
      let last: unknown;
      for (const frames of RECORDED) for (const frame of frames) last = JSON.parse(frame);
      if (last === undefined) throw new Error('no frames');
    },
  },
);
