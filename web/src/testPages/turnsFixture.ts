// A finished reply folded from recorded events: tool cards with a self-heal trail, a fit-gap
// matrix, an apply badge, a denied write and an exhausted step budget awaiting its answer.
import type { ChatEvent, ChatTurn } from '../api';
import { foldTurn } from '../chat/views';

const FIT_GAP_RESULT = JSON.stringify({
  report: {
    runId: 'RUN-EXAMPLE',
    scope: 'pricing',
    requirements: [
      { id: 'REQ-001', text: 'Customer-specific prices come from condition records' },
      { id: 'REQ-002', text: 'Rebates settle monthly' },
    ],
    fitGapMatrix: [
      {
        id: 'FG-001',
        requirementId: 'REQ-001',
        classification: 'Fit',
        sourceBehavior: 'A005 access with PR00',
        targetCapability: 'Standard condition technique',
      },
      {
        id: 'FG-002',
        requirementId: 'REQ-002',
        classification: 'Gap',
        rationale: 'No settlement calendar on the target',
        recommendation: 'Use condition contracts',
        validationQuestions: ['Which settlement calendar applies?'],
        confidence: { level: 'medium' },
      },
    ],
  },
});

const EVENTS: ChatEvent[] = [
  { kind: 'tool_call', toolCallId: 'c1', toolName: 'GetTable', arguments: { table_name: 'T001' }, step: 1 },
  {
    kind: 'tool_result',
    toolCallId: 'c1',
    toolName: 'GetTable',
    result: 'BUKRS=1000,1100',
    isError: false,
    denied: false,
    step: 1,
  },
  {
    kind: 'tool_call',
    toolCallId: 'q1',
    toolName: 'RunQuery',
    arguments: { sql_query: 'SELECT BUKR FROM T001' },
    step: 2,
  },
  {
    kind: 'tool_attempt',
    toolCallId: 'q1',
    toolName: 'RunQuery',
    phase: 'clean_error',
    attempt: 1,
    cleanError: 'unknown column BUKR',
    step: 2,
  },
  {
    kind: 'tool_attempt',
    toolCallId: 'q1',
    toolName: 'RunQuery',
    phase: 'field_corrected',
    attempt: 2,
    rewritten: { sql_query: 'SELECT BUKRS FROM T001' },
    step: 2,
  },
  { kind: 'tool_attempt', toolCallId: 'q1', toolName: 'RunQuery', phase: 'retried', attempt: 2, ok: true, step: 2 },
  {
    kind: 'tool_result',
    toolCallId: 'q1',
    toolName: 'RunQuery',
    result: 'BUKRS\n1000\n1100',
    isError: false,
    denied: false,
    step: 2,
  },
  { kind: 'tool_call', toolCallId: 'f1', toolName: 'FitGapAnalyze', arguments: { scope: 'pricing' }, step: 3 },
  {
    kind: 'tool_result',
    toolCallId: 'f1',
    toolName: 'FitGapAnalyze',
    result: FIT_GAP_RESULT,
    isError: false,
    denied: false,
    step: 3,
  },
  { kind: 'tool_call', toolCallId: 'a1', toolName: 'ApplyConditionRecord', arguments: { table: 'A005' }, step: 4 },
  {
    kind: 'tool_result',
    toolCallId: 'a1',
    toolName: 'ApplyConditionRecord',
    result: '{"status":"payload-prepared"}',
    isError: false,
    denied: false,
    step: 4,
  },
  { kind: 'tool_call', toolCallId: 'w1', toolName: 'WriteClass', arguments: { name: 'ZCL_DEMO_CLASS' }, step: 5 },
  {
    kind: 'tool_result',
    toolCallId: 'w1',
    toolName: 'WriteClass',
    result: 'write tools are off for this persona',
    isError: false,
    denied: true,
    step: 5,
  },
  { kind: 'assistant', text: 'Two company codes: **1000** and **1100**. Pricing has one gap.', step: 6 },
  { kind: 'budget_pause', pauseId: 'pause-demo-1', stepsUsed: 8 },
  // The stream ended here; the pause still waits for its answer.
  { kind: 'done', text: '', steps: 8 },
];

export function fixtureTurns(): ChatTurn[] {
  const reply = EVENTS.reduce(foldTurn, {
    id: 't-fixture-reply',
    role: 'assistant',
    content: '',
    pending: true,
    tools: [],
  } satisfies ChatTurn);
  return [{ id: 't-fixture-prompt', role: 'user', content: 'Review the pricing setup of company code 1000' }, reply];
}

const BENCH_REPLY = [
  '**Company code 1000** posts in EUR; `T001` holds its header.',
  '',
  '- Fiscal year variant `K4`, chart of accounts `INT`',
  '- Credit control area `1000`',
  '',
  '```abap',
  "SELECT bukrs, butxt FROM t001 INTO TABLE @DATA(codes) WHERE land1 = 'DE'.",
  '```',
].join('\n');

/** A long chat for the benchmark: pairs of a prompt and a reply with two tool cards; the last reply streams. */
export function benchTurns(count: number): ChatTurn[] {
  return Array.from({ length: count }, (_, i): ChatTurn => {
    if (i % 2 === 0) return { id: `t-bench-${i}`, role: 'user', content: `Question ${i / 2}: show company code 1000` };
    const last = i === count - 1;
    return {
      id: `t-bench-${i}`,
      role: 'assistant',
      content: last ? '' : BENCH_REPLY,
      pending: last,
      tools: [
        {
          toolCallId: `c${i}a`,
          toolName: 'GetTable',
          args: { table_name: 'T001' },
          result: 'BUKRS=1000,1100',
        },
        { toolCallId: `c${i}b`, toolName: 'RunQuery', args: { sql_query: 'SELECT * FROM T001' }, result: 'rows: 2' },
      ],
    };
  });
}
