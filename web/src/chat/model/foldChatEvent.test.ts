import { describe, expect, it } from 'vitest';
import type { ChatEvent, ChatTurn } from '../../api';
import { foldChatEvent, type FoldContext } from './foldChatEvent';

function deepFreeze<T>(value: T): T {
  if (value && typeof value === 'object') {
    Object.values(value).forEach(deepFreeze);
    Object.freeze(value);
  }
  return value;
}

const PLAN = { objective: 'o', workers: [{ id: 'w1', role: 'researcher', objective: 'find' }] };
const GRAPH = {
  runId: 'g',
  plan: PLAN,
  edges: [],
  positions: { w1: { x: 40, y: 40 } },
  nodeStatus: { w1: 'pending' as const },
  phase: 'plan' as const,
};
const TURN: ChatTurn = deepFreeze({
  id: 't-1',
  role: 'assistant',
  content: 'so far',
  pending: true,
  tools: [{ toolCallId: 'c1', toolName: 'GetTable', args: {}, systemId: 'DEV' }],
  usage: { promptTokens: 1, completionTokens: 1, totalTokens: 2 },
});
const GRAPH_TURN: ChatTurn = deepFreeze({ ...TURN, graph: GRAPH });
const CONTEXT: FoldContext = { request: { messages: [] }, sendBasis: 100, autoSkillEnabled: true };
const SKIP = { source: 'auto' };

type Case = [string, ChatTurn, ChatEvent, Partial<ChatTurn> | 'same', object?, FoldContext?];

const CASES: Case[] = [
  [
    'meta: the hint from the event',
    TURN,
    { kind: 'meta', personaId: 'p', scope: 's', model: 'm', autoSkillSkip: SKIP },
    'same',
    { autoSkillHint: SKIP },
  ],
  [
    'meta without a skip: the hint cleared',
    TURN,
    { kind: 'meta', personaId: 'p', scope: 's', model: 'm' },
    'same',
    { autoSkillHint: null },
  ],
  [
    'meta with skills attached: cleared',
    TURN,
    { kind: 'meta', personaId: 'p', scope: 's', model: 'm', autoSkillSkip: SKIP },
    'same',
    { autoSkillHint: null },
    { ...CONTEXT, request: { messages: [], skillIds: ['k'] } },
  ],
  [
    'meta with auto skill off: cleared',
    TURN,
    { kind: 'meta', personaId: 'p', scope: 's', model: 'm', autoSkillSkip: SKIP },
    'same',
    { autoSkillHint: null },
    { ...CONTEXT, autoSkillEnabled: false },
  ],
  [
    'tool_call appended',
    TURN,
    { kind: 'tool_call', toolCallId: 'c2', toolName: 'GetClass', arguments: { name: 'Z' }, step: 1 },
    { tools: [TURN.tools![0], { toolCallId: 'c2', toolName: 'GetClass', args: { name: 'Z' } }] },
  ],
  [
    'tool_result on its call, own system kept',
    TURN,
    { kind: 'tool_result', toolCallId: 'c1', toolName: 'GetTable', result: 'r', isError: false, denied: true, step: 1 },
    { tools: [{ ...TURN.tools![0], result: 'r', isError: false, denied: true, systemId: 'DEV' }] },
  ],
  [
    'tool_result for an unknown call',
    TURN,
    { kind: 'tool_result', toolCallId: 'nope', toolName: 'x', result: 'r', isError: false, denied: false, step: 1 },
    'same',
  ],
  [
    'tool_attempt on its call',
    TURN,
    {
      kind: 'tool_attempt',
      toolCallId: 'c1',
      toolName: 'GetTable',
      phase: 'retried',
      attempt: 2,
      step: 1,
      ok: true,
      systemId: 'QAS',
    },
    {
      tools: [
        {
          ...TURN.tools![0],
          systemId: 'QAS',
          attempts: [
            { phase: 'retried', attempt: 2, ok: true, cleanError: undefined, rewritten: undefined, result: undefined },
          ],
        },
      ],
    },
  ],
  [
    'tool_attempt for an unknown call',
    TURN,
    { kind: 'tool_attempt', toolCallId: 'nope', toolName: 'x', phase: 'retried', attempt: 1, step: 1 },
    'same',
  ],
  ['assistant text appended', TURN, { kind: 'assistant', text: ' more', step: 1 }, { content: 'so far more' }],
  [
    'done with text',
    TURN,
    { kind: 'done', text: 'final', steps: 2 },
    { content: 'final', pending: false },
    { announcement: 'Reply ready.' },
  ],
  [
    'done with empty text keeps the content',
    TURN,
    { kind: 'done', text: '', steps: 2 },
    { content: 'so far', pending: false },
    { announcement: 'Reply ready.' },
  ],
  [
    'budget_pause by steps, still pending',
    TURN,
    { kind: 'budget_pause', pauseId: 'p1' },
    { pending: true, budgetPause: { pauseId: 'p1', stepsUsed: 0, dim: undefined, status: 'pending' } },
    { announcement: 'Step budget exhausted (0) — continue?' },
  ],
  [
    'budget_pause by dimension',
    TURN,
    { kind: 'budget_pause', pauseId: 'p2', stepsUsed: 7, dim: 'Tokens' },
    { budgetPause: { pauseId: 'p2', stepsUsed: 7, dim: 'Tokens', status: 'pending' } },
    { announcement: 'Tokens budget exhausted — continue?' },
  ],
  [
    'compacted gives a toast only',
    TURN,
    { kind: 'compacted', phase: 'proactive' },
    'same',
    { toast: { variant: 'info', text: 'Summarized older messages to stay within the context window.' } },
  ],
  [
    'usage summed',
    TURN,
    { kind: 'usage', promptTokens: 10, completionTokens: 5, totalTokens: 15 },
    { usage: { promptTokens: 11, completionTokens: 6, totalTokens: 17 } },
  ],
  [
    'prompt_estimate calibrates against the basis',
    TURN,
    { kind: 'prompt_estimate', tokens: 250, contextWindow: 8000, model: 'm' },
    { promptEstimate: { tokens: 250, contextWindow: 8000 } },
    { calibrationRatio: 2.5 },
  ],
  [
    'prompt_estimate without a basis',
    TURN,
    { kind: 'prompt_estimate', tokens: 250, contextWindow: 8000, model: 'm' },
    { promptEstimate: { tokens: 250, contextWindow: 8000 } },
    { calibrationRatio: undefined },
    { ...CONTEXT, sendBasis: 0 },
  ],
  [
    'plan_proposed with text',
    TURN,
    { kind: 'plan_proposed', text: 'Steps', step: 2 },
    { content: 'Steps', pending: false, plan: { text: 'Steps', status: 'pending' } },
    { announcement: 'Plan proposed — awaiting approval.' },
  ],
  [
    'plan_proposed without text plans the content',
    TURN,
    { kind: 'plan_proposed', text: '', step: 2 },
    { content: 'so far', pending: false, plan: { text: 'so far', status: 'pending' } },
    { announcement: 'Plan proposed — awaiting approval.' },
  ],
  [
    'invite_proposed',
    TURN,
    { kind: 'invite_proposed', proposals: [{ kind: 'skill', id: 's', title: 'Health', icon: 'i' }] },
    {
      content: '',
      pending: false,
      invite: { proposals: [{ kind: 'skill', id: 's', title: 'Health', icon: 'i' }], status: 'pending' },
    },
    { announcement: 'Invite — bring in Health?' },
  ],
  [
    'invite_proposed without proposals',
    TURN,
    { kind: 'invite_proposed', proposals: [] },
    { content: '', pending: false, invite: { proposals: [], status: 'pending' } },
    { announcement: 'Invite — bring in a specialist?' },
  ],
  [
    'error',
    TURN,
    { kind: 'error', err: 'provider down' },
    { pending: false, error: 'provider down', content: 'so far' },
    { announcement: 'Reply failed.' },
  ],
  ['graph_spec builds the graph', TURN, { kind: 'graph_spec', runId: 'g', plan: PLAN }, { graph: GRAPH }],
  [
    'graph_tick moves a node and the phase',
    GRAPH_TURN,
    { kind: 'graph_tick', runId: 'g', nodeId: 'w1', nodeKind: 'node.started', phase: 'execute' },
    { graph: { ...GRAPH, nodeStatus: { w1: 'running' }, phase: 'execute' } },
  ],
  [
    'graph_tick on a turn without a graph',
    TURN,
    { kind: 'graph_tick', runId: 'g', nodeId: 'w1', nodeKind: 'node.started' },
    'same',
  ],
  [
    'graph_result ends the run',
    GRAPH_TURN,
    { kind: 'graph_result', runId: 'g', status: 'completed', phase: 'done', answer: 'A' },
    { pending: false, content: 'A', graph: { ...GRAPH, status: 'completed', phase: 'done' } },
  ],
  [
    'graph_result without an answer keeps the content',
    TURN,
    { kind: 'graph_result', runId: 'g', status: 'failed', phase: 'done' },
    { pending: false, content: 'so far', graph: undefined },
  ],
  ['an unknown kind', TURN, { kind: 'heartbeat' } as unknown as ChatEvent, 'same'],
];

describe('foldChatEvent', () => {
  it.each(CASES)('%s', (_name, turn, event, expected, effects = {}, context = CONTEXT) => {
    const result = foldChatEvent(turn, event, context);
    if (expected === 'same') expect(result.turn).toBe(turn);
    else expect(result.turn).toEqual({ ...turn, ...expected });
    const { turn: _turn, ...sideEffects } = result;
    for (const key of ['announcement', 'autoSkillHint', 'calibrationRatio', 'toast'] as const) {
      expect(sideEffects[key]).toEqual((effects as Record<string, unknown>)[key]);
    }
  });
});
