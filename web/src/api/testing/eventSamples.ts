// One well-formed example of every kind of pushed data, every optional field set, for the tests
// that check each kind's fields one by one.
import type { ChatEvent, StreamEvent } from '../streams/events';
import type { BuildEvent } from '../types/buildRun';
import type { CodingRunEvent, CodingStreamFrame } from '../types/codingRun';
import type { LogEntry } from '../types/logs';

const proposal = {
  kind: 'skill',
  id: 'sk-1',
  title: 'Health check',
  icon: '🩺',
  reason: 'asked about jobs',
  confidence: 0.8,
} as const;

const plan = {
  objective: 'Check the close',
  workers: [{ id: 'w1', role: 'reader', objective: 'read', dependsOn: [], systemPrompt: 'p', tools: ['GetTable'] }],
};

export const CHAT_EVENT_SAMPLES: { [K in ChatEvent['kind']]: Extract<ChatEvent, { kind: K }> } = {
  meta: {
    kind: 'meta',
    personaId: 'p',
    scope: 's',
    model: 'm',
    skillIds: ['sk'],
    agentIds: ['ag'],
    systemIds: ['DEV'],
    autoSkillSkip: { source: 'skip-stage1' },
    autoActivatedSkill: { id: 'sk', title: 'Skill', icon: '*' },
    graph: true,
    runId: 'r0',
  },
  assistant: { kind: 'assistant', text: 'Hello', step: 1 },
  tool_call: {
    kind: 'tool_call',
    toolCallId: 'c1',
    toolName: 'GetTable',
    arguments: { table_name: 'T001' },
    step: 1,
    systemId: 'DEV',
  },
  tool_result: {
    kind: 'tool_result',
    toolCallId: 'c1',
    toolName: 'GetTable',
    result: 'rows',
    isError: false,
    denied: false,
    step: 1,
    systemId: 'DEV',
  },
  tool_attempt: {
    kind: 'tool_attempt',
    toolCallId: 'c1',
    toolName: 'RunQuery',
    phase: 'rewritten',
    attempt: 1,
    step: 1,
    cleanError: 'bad field',
    rewritten: { sql_query: 'SELECT 1' },
    ok: true,
    result: 'ok',
    systemId: 'DEV',
  },
  done: { kind: 'done', text: 'Done.', steps: 2 },
  budget_pause: { kind: 'budget_pause', pauseId: 'bp1', stepsUsed: 8, dim: 'steps', budget: 8 },
  plan_proposed: { kind: 'plan_proposed', text: '1. Read', step: 1 },
  invite_proposed: { kind: 'invite_proposed', proposals: [proposal], step: 2 },
  compacted: {
    kind: 'compacted',
    phase: 'proactive',
    budget: 1000,
    beforeTokens: 900,
    afterTokens: 400,
    recovered: false,
    step: 1,
  },
  usage: { kind: 'usage', promptTokens: 10, completionTokens: 2, totalTokens: 12, step: 1 },
  prompt_estimate: { kind: 'prompt_estimate', tokens: 640, contextWindow: 128_000, model: 'm' },
  error: { kind: 'error', err: 'boom', step: 1 },
  graph_spec: { kind: 'graph_spec', runId: 'g1', plan },
  graph_tick: { kind: 'graph_tick', runId: 'g1', nodeId: 'w1', nodeKind: 'node.started', phase: 'execute' },
  graph_result: {
    kind: 'graph_result',
    runId: 'g1',
    status: 'completed',
    phase: 'done',
    answer: 'All good.',
    verdict: { accepted: ['w1'], rejected: [], reason: 'fine' },
    reduced: {
      items: [
        {
          workerId: 'w1',
          summary: 's',
          detail: { a: 1 },
          provenance: [{ sourceType: 'sap', reference: 'T001', observedAt: 'now', cached: true, contentHash: 'h' }],
        },
      ],
      deduped: 0,
      rejected: 0,
    },
  },
};

export const STREAM_EVENT_SAMPLES: { [K in StreamEvent['kind']]: Extract<StreamEvent, { kind: K }> } = {
  state: {
    kind: 'state',
    state: { state: 'ready', personaId: 'p', workspaceId: 'ws', startupError: '', sidecarBinary: '/bin/tov' },
  },
  event: { kind: 'event', event: { RequestID: 'req-1', Kind: 'progress', Data: { a: 1 } } },
  'flow-delivered': {
    kind: 'flow-delivered',
    flowDelivery: { flowId: 'f1', runId: 'r1', title: 'Delivered', body: 'text', status: 'delivered', at: 'now' },
  },
  'flow-budget-pause': {
    kind: 'flow-budget-pause',
    budgetPause: { pauseId: 'bp', runId: 'r1', flowId: 'f1', flowName: 'Flow', dim: 'cost' },
  },
  'connect-progress': {
    kind: 'connect-progress',
    connectProgress: {
      runId: 'c1',
      phase: 'sweep.probe',
      status: 'start',
      message: 'Probing',
      detail: 'host',
      atMs: 1,
    },
  },
  shutdown: { kind: 'shutdown', shutdown: true },
};

export const CODING_RUN_EVENT_SAMPLE: CodingRunEvent = {
  seq: 1,
  kind: 'phase.changed',
  transition: 'start-run',
  phase: 'preflight',
  occurredAt: '2026-07-11T09:00:05Z',
  actor: 'ui',
  detail: 'why',
};

export const CODING_STREAM_FRAME_SAMPLE: CodingStreamFrame = {
  seq: 2,
  kind: 'event',
  event: CODING_RUN_EVENT_SAMPLE,
  stream: 'stdout',
  text: 'line',
  ts: '2026-07-13T10:00:05Z',
};

export const BUILD_EVENT_SAMPLE: BuildEvent = {
  seq: 1,
  kind: 'stage.started',
  transition: 'stage-completed',
  phase: 'brief',
  stage: 'brief',
  occurredAt: '2026-07-20T10:00:00Z',
  actor: 'ui',
  runId: 'b1',
  detail: { reason: 'x' },
};

export const LOG_ENTRY_SAMPLE: LogEntry = { id: 'e1', ts: 1, level: 'info', src: 'backend', msg: 'hello', count: 2 };
