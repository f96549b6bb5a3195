// The send pipeline of one reply as the program runs it: the stream reader, the fold into the
// pending turn, the write of the turn into the chat tree and the effects, beside a bare
// JSON.parse loop over the same data lines and a bare loop of reads over the same chunks, which
// is what any reader of the stream pays before it does anything. For the folding benchmark.
import type { ChatEvent, ChatTree, ChatTurn } from '../api';
import { consumeSSE } from '../api/streams/chat';
import { replaceChatTurns } from '../chat';
import { runReply, type ReplyEnv } from '../chat/views';

const EVENTS = 10_000;
/** A frame is drawn after every this many bytes of the stream, as if it arrived that fast. */
const FRAME_BYTES = 16 * 1024;

// A chat turn: meta, then assistant deltas with a tool call and result and usage now and then, done.
function events(): ChatEvent[] {
  const list: ChatEvent[] = [{ kind: 'meta', personaId: 'p1', scope: 'workspace', model: 'model-a', skillIds: ['s1'] }];
  let step = 1;
  while (list.length < EVENTS - 1) {
    const i = list.length;
    if (i % 200 === 0) {
      const id = `call-${i}`;
      list.push({ kind: 'tool_call', toolCallId: id, toolName: 'GetTable', arguments: { table: 'MARA' }, step });
      list.push({
        kind: 'tool_result',
        toolCallId: id,
        toolName: 'GetTable',
        result: 'x'.repeat(400),
        isError: false,
        denied: false,
        step,
      });
      step++;
    } else if (i % 97 === 0) {
      list.push({ kind: 'usage', promptTokens: i * 3, completionTokens: i, totalTokens: i * 4, step });
    } else {
      list.push({ kind: 'assistant', text: ` token${i % 50} and some words`, step });
    }
  }
  list.length = EVENTS - 1;
  list.push({ kind: 'done', text: '', steps: step });
  return list;
}

const EVENT_LIST = events();
const LINES = EVENT_LIST.map(({ kind: _kind, ...data }) => JSON.stringify(data));
const encoder = new TextEncoder();
const FRAMES = EVENT_LIST.map((event, i) => encoder.encode(`event: ${event.kind}\ndata: ${LINES[i]}\n\n`));
const WIRE = encoder.encode(EVENT_LIST.map((event, i) => `event: ${event.kind}\ndata: ${LINES[i]}\n\n`).join(''));

function chunked(size: number): Uint8Array[] {
  const chunks: Uint8Array[] = [];
  for (let i = 0; i < WIRE.length; i += size) chunks.push(WIRE.subarray(i, i + size));
  return chunks;
}
const CHUNKINGS: Record<string, Uint8Array[]> = { '16KiB': chunked(16 * 1024), perEvent: FRAMES };

function earlierTurns(count: number): ChatTurn[] {
  return Array.from({ length: count }, (_, i) => ({
    id: `t-${i}`,
    role: i % 2 === 0 ? 'user' : 'assistant',
    content: `earlier turn ${i} `.repeat(20),
  }));
}

/** The chunks as a byte stream that hands over one chunk per pull; `beforePull` sees it first. */
function streamOf(
  chunks: Uint8Array[],
  beforePull?: (chunk: Uint8Array | undefined) => void,
): ReadableStream<Uint8Array> {
  let next = 0;
  return new ReadableStream<Uint8Array>({
    pull(controller) {
      const chunk = chunks.at(next++);
      beforePull?.(chunk);
      if (chunk === undefined) return controller.close();
      controller.enqueue(chunk);
    },
  });
}

async function pipeline(chunks: Uint8Array[], earlier: ChatTurn[]): Promise<void> {
  const assistant: ChatTurn = { id: 't-reply', role: 'assistant', content: '', pending: true, tools: [] };
  let tree: ChatTree = {
    activeWorkspaceId: 'w',
    activeChatId: 'c',
    workspaces: [{ id: 'w', name: 'W', chats: [{ id: 'c', title: 'Bench', turns: [...earlier, assistant] }] }],
  };
  let frame: (() => void) | null = null;
  let sinceFrame = 0;
  const body = streamOf(chunks, (chunk) => {
    if (sinceFrame >= FRAME_BYTES && frame) {
      const draw = frame;
      frame = null;
      sinceFrame = 0;
      draw();
    }
    sinceFrame += chunk?.length ?? 0;
  });
  let announced = '';
  const env: ReplyEnv = {
    chatId: 'c',
    streamChat: (_chatId, _request, onEvent) => consumeSSE(body, onEvent),
    setTurns: (update) => {
      const turns = tree.workspaces[0].chats[0].turns;
      tree = replaceChatTurns(tree, 'c', typeof update === 'function' ? update(turns) : update);
    },
    autoSkillEnabled: true,
    onEffects: (effects) => {
      if (effects.announcement !== undefined) announced = effects.announcement;
    },
    nextFrame: (publish) => {
      frame = publish;
    },
  };
  await runReply(env, assistant.id, { messages: [{ role: 'user', content: 'go' }] });
  const turn = tree.workspaces[0].chats[0].turns.at(-1);
  if (turn?.pending !== false || announced !== 'Reply ready.') throw new Error('the reply did not settle');
}

/** Reads the chunks and does nothing with them. */
async function bareReader(chunks: Uint8Array[]): Promise<number> {
  const reader = streamOf(chunks).getReader();
  let bytes = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) return bytes;
    bytes += value.length;
  }
}

function bare(): number {
  let text = '';
  for (const line of LINES) {
    const value = JSON.parse(line) as { text?: unknown };
    if (typeof value.text === 'string') text += value.text;
  }
  return text.length;
}

interface Round {
  pipeline: number;
  bare: number;
  reader: number;
}

declare global {
  interface Window {
    /** One round of each chunking and history: the pipeline, the bare reader and the bare loop, in this order or the reverse. */
    __orviaFoldRound?: (earlier: number, pipelineFirst: boolean) => Promise<Record<string, Round>>;
  }
}

/** Milliseconds that `run` takes, to the end of its promise when it returns one. */
async function timed(run: () => unknown): Promise<number> {
  const started = performance.now();
  const result = run();
  if (result instanceof Promise) await result;
  return performance.now() - started;
}

window.__orviaFoldRound = async (earlier, pipelineFirst) => {
  const history = earlierTurns(earlier);
  const rounds: Record<string, Round> = {};
  for (const [name, chunks] of Object.entries(CHUNKINGS)) {
    const round = { pipeline: 0, bare: 0, reader: 0 };
    const runs: [keyof Round, () => unknown][] = [
      ['pipeline', () => pipeline(chunks, history)],
      ['reader', () => bareReader(chunks)],
      ['bare', bare],
    ];
    if (!pipelineFirst) runs.reverse();
    for (const [figure, run] of runs) round[figure] = await timed(run);
    rounds[name] = round;
  }
  return rounds;
};
