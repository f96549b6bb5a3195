import { describe, expect, it } from 'vitest';
import type { ChatToolInteraction, ChatTurnBudgetPause, InviteProposal, ToolAttempt } from '../../api';
import { budgetDetail, budgetOutcome, budgetSubject, flowBudgetLabel, inviteGroupName, inviteHead } from './decisions';
import { applyBadge, fitGapSummary, tone } from './results';
import { applyPayload, attemptRow, fitGapPayload, toolCallCopyText, toolState } from './toolCard';
import { elapsedText, workingText } from './workingLine';

const call = (extra: Partial<ChatToolInteraction> = {}): ChatToolInteraction => ({
  toolCallId: 'c1',
  toolName: 'GetTable',
  args: { table_name: 'T001' },
  ...extra,
});

describe('tool state', () => {
  it.each([
    ['running while the turn is pending and no result came', call(), true, 'running'],
    ['an unanswered call of a settled turn is idle, never running', call(), false, 'idle'],
    ['denied before error', call({ result: 'no', denied: true, isError: true }), false, 'denied'],
    ['error', call({ result: 'boom', isError: true }), true, 'error'],
    ['done with an empty result', call({ result: '' }), true, 'done'],
  ])('%s', (_case, tool, pending, state) => {
    expect(toolState(tool, pending)).toBe(state);
  });
});

describe('tool card texts', () => {
  it('copies the name, the arguments and the result in the fixed layout', () => {
    expect(toolCallCopyText(call({ result: 'BUKRS=1000' }))).toBe(
      'GetTable\n--- args ---\n{\n  "table_name": "T001"\n}\n--- result ---\nBUKRS=1000',
    );
    expect(toolCallCopyText({ toolCallId: 'x', toolName: 'ListDumps' })).toBe('ListDumps\n--- args ---\n{}');
  });

  it.each([
    ['a report object', '{"report":{"runId":"R"}}', true],
    ['a report that is not an object', '{"report":"R"}', false],
    ['not JSON', 'nope', false],
    ['a list', '[{"report":{}}]', false],
  ])('fit-gap preview for %s', (_case, text, matrix) => {
    expect(fitGapPayload(text) !== null).toBe(matrix);
  });

  it.each([
    ['null', 'null', null],
    ['an empty status', '{"status":""}', null],
    [
      'a status with text fields only where strings',
      '{"status":"applied","detail":5,"summary":"s"}',
      { status: 'applied', summary: 's' },
    ],
    ['not JSON', 'Applied!', null],
  ])('apply preview for %s', (_case, text, payload) => {
    expect(applyPayload(text)).toEqual(payload);
  });

  it.each<[string, ToolAttempt, ReturnType<typeof attemptRow>]>([
    [
      'a clean error',
      { phase: 'clean_error', attempt: 1, cleanError: 'unknown column' },
      { label: 'attempt 1 · clean error', icon: 'error', content: 'unknown column' },
    ],
    [
      'a rewrite with its SQL',
      { phase: 'rewritten', attempt: 2, rewritten: { sql_query: 'SELECT 1' } },
      { label: 'attempt 2 · rewritten', icon: 'regenerate', content: 'SELECT 1' },
    ],
    [
      'a corrected field without SQL shows the whole object',
      { phase: 'field_corrected', attempt: 3, rewritten: { table: 'T001' } },
      { label: 'attempt 3 · field corrected', icon: 'regenerate', content: '{\n  "table": "T001"\n}' },
    ],
    [
      'a schema fetch without a rewrite',
      { phase: 'schema_fetched', attempt: 2 },
      { label: 'attempt 2 · schema fetched', icon: 'regenerate', content: undefined },
    ],
    [
      'a good retry',
      { phase: 'retried', attempt: 4, ok: true, result: 'rows' },
      { label: 'attempt 4 · retried', icon: 'check', content: 'rows' },
    ],
    [
      'a failed retry',
      { phase: 'retried', attempt: 4 },
      { label: 'attempt 4 · retried', icon: 'error', content: undefined },
    ],
  ])('self-heal row for %s', (_case, attempt, row) => {
    expect(attemptRow(attempt)).toEqual(row);
  });
});

describe('working line', () => {
  const label = (id: string) => (id === 'sys-1' ? 'DEV (100)' : id);
  it.each([
    [
      'the first unanswered tool',
      { content: 'x', tools: [call({ result: 'r', toolName: 'GetClass' }), call({ toolCallId: 'c2' })] },
      'Reading table T001…',
    ],
    ['its system', { content: '', tools: [call({ systemId: 'sys-1' })] }, 'Reading table T001… on DEV (100)'],
    [
      'never the attachment record',
      { content: '', tools: [{ toolCallId: 'attach', toolName: 'attached' }] },
      'Thinking…',
    ],
    ['reply text and no open tool', { content: 'Hello', tools: [call({ result: '' })] }, 'Composing…'],
    ['nothing yet', { content: '', tools: [] }, 'Thinking…'],
  ])('names %s', (_case, turn, text) => {
    expect(workingText(turn, label)).toBe(text);
  });

  it.each([
    [0, '0.0s'],
    [99, '0.0s'],
    [3456, '3.4s'],
    [61_000, '61.0s'],
  ])('%i ms reads %s', (ms, text) => {
    expect(elapsedText(ms)).toBe(text);
  });
});

describe('decision texts', () => {
  const skill: InviteProposal = { kind: 'skill', id: 's', title: 'S', icon: '🩺' };
  const agent: InviteProposal = { kind: 'agent', id: 'a', title: 'A', icon: '🤖' };
  it.each([
    [[skill], 'I found 1 relevant skill for this:', 'Proposed skills — pick one or none'],
    [[agent], 'I found 1 relevant agent for this:', 'Proposed agents — pick one or none'],
    [[agent, skill], 'I found 2 relevant skills or agents for this:', 'Proposed skills or agents — pick one or none'],
    [[skill, skill, skill], 'I found 3 relevant skills for this:', 'Proposed skills — pick one or none'],
  ])('invite head %#', (proposals, head, group) => {
    expect(inviteHead(proposals)).toBe(head);
    expect(inviteGroupName(proposals)).toBe(group);
  });

  const pause = (extra: Partial<ChatTurnBudgetPause>): ChatTurnBudgetPause => ({
    pauseId: 'p',
    status: 'pending',
    ...extra,
  });
  it.each([
    [
      pause({ stepsUsed: 8, dim: 'cost' }),
      'Step budget exhausted',
      'The run paused after 8 steps. Continue for 8 more?',
    ],
    [
      pause({ stepsUsed: 0, dim: 'cost' }),
      'Cost budget exhausted',
      'The run is paused. Continue for one more budget block?',
    ],
    [pause({}), 'Budget exhausted', 'The run is paused. Continue for one more budget block?'],
  ])('budget subject %#', (p, subject, detail) => {
    expect(budgetSubject(p)).toBe(subject);
    expect(budgetDetail(p)).toBe(detail);
    expect(budgetOutcome(p)).toBeNull();
  });

  it.each([
    [pause({ stepsUsed: 8, status: 'continued' }), 'step budget exhausted — continued for 8 more steps'],
    [pause({ dim: 'tokens', status: 'continued' }), 'tokens budget exhausted — continued'],
    [pause({ stepsUsed: 8, status: 'stopped' }), 'step budget exhausted — stopped'],
  ])('budget outcome %#', (p, line) => {
    expect(budgetOutcome(p)).toBe(line);
  });

  it('labels a flow pause by its dimension, or budget alone', () => {
    expect(flowBudgetLabel({ dim: 'tokens' })).toBe('tokens budget');
    expect(flowBudgetLabel({ dim: '' })).toBe('budget');
  });
});

describe('result renderers', () => {
  it('orders the fit-gap summary Fit, Partial, Decision, Unclear, Gap and skips empty ones', () => {
    const rows = ['Gap', 'Fit', 'Unclear', 'Fit', 'Decision Required'].map((c) => ({ classification: c as never }));
    expect(fitGapSummary(rows).map((chip) => chip.text)).toEqual(['Fit: 2', 'Decision: 1', 'Unclear: 1', 'Gap: 1']);
    expect(
      fitGapSummary([{ classification: 'Fit' }, { classification: 'Fit' }, { classification: 'Gap' }]).map(
        (c) => c.text,
      ),
    ).toEqual(['Fit: 2', 'Gap: 1']);
  });

  it.each([
    ['Fit', 'green'],
    ['Partial Fit', 'amber'],
    ['Gap', 'red'],
    ['Decision Required', 'blue'],
    ['Unclear', 'gray'],
    ['Maybe', 'gray'],
  ])('%s is %s', (classification, colour) => {
    expect(tone(classification)).toBe(colour);
  });

  it.each([
    ['applied', undefined, undefined, { kind: 'applied', label: 'Applied', name: 'applied' }],
    [
      'payload-prepared',
      undefined,
      undefined,
      {
        kind: 'payload-prepared',
        label: 'Propose-only · apply manually',
        name: 'payload-prepared',
        tooltip: 'Propose-only: the BAPI payload was marshaled but NOT sent. Apply manually.',
      },
    ],
    [
      'payload-prepared',
      'the detail',
      '  ',
      {
        kind: 'payload-prepared',
        label: 'Propose-only · apply manually',
        name: 'payload-prepared',
        tooltip: 'the detail',
      },
    ],
    [
      'dry-run',
      'd',
      'the summary',
      { kind: 'dry-run', label: 'Dry-run · nothing changed', name: 'dry-run', tooltip: 'the summary' },
    ],
    ['sap-rejected', undefined, undefined, { kind: 'sap-rejected', label: 'SAP rejected', name: 'sap-rejected' }],
    ['no-proposal', undefined, undefined, { kind: 'no-proposal', label: 'No proposal', name: 'no-proposal' }],
    [
      'exploded',
      undefined,
      undefined,
      { kind: 'unknown', label: 'Unknown: exploded', name: 'unknown apply status: exploded' },
    ],
  ])('apply badge for %s', (status, detail, summary, badge) => {
    expect(applyBadge(status, detail, summary)).toEqual(badge);
  });

  it('shows no badge for an empty status', () => {
    expect(applyBadge('')).toBeNull();
  });
});
