// The demo engine's chat scripts: the agent-graph command, the default turn and the ways the
// request shapes it (target systems, build mode, plan mode, invitation).
import type { BriefQuestion, BriefSession } from '../api/types/brief';
import type { ChatDoneEvent, ChatEvent, InviteProposal } from '../api/streams/events';
import type { ChatRequest } from '../api/types/chat';
import { contextWindow, DEFAULT_CONTEXT_BUDGET, sendBasisOf } from '../chat/views';

export const GRAPH_RUN_ID = 'graph-demo-0001';
const GRAPH_COMMAND = '/graph ';
const DEFAULT_OBJECTIVE = 'demo objective';
const DEFAULT_MODEL = 'gpt-4o-mini';

export const HEALTH_CHECK_SKILL: InviteProposal = {
  kind: 'skill',
  id: 'system-health-check',
  title: 'System Health Check',
  icon: '🩺',
  reason: 'background job question',
  confidence: 0.86,
};

export const FIRST_BUILD_TURN_TEXT = [
  "I'll help you build a complete specification through a few rounds of questions. Let's start with Discovery.",
  '',
  "I've opened two questions for you:",
  '- [goals] What is the primary goal of this project? (blocking)',
  '- [actors] Who are the main users or actors involved? (blocking)',
  '',
  "Answer these and I'll capture them as requirements.",
].join('\n');

export const FOLLOW_UP_BUILD_TEXT =
  "Got it. I've updated the specification with your answer. Let me ask the next clarifying question to continue building out the spec.";

export const STARTER_SPEC_TEXT = [
  "Here's a starter spec for this project.",
  '',
  '```spec',
  '# Project',
  '',
  '## Overview',
  '_(Describe the goal.)_',
  '',
  '## Goals',
  '- Ship the first requirement',
  '',
  '## Open questions',
  '- Which SAP system is the target?',
  '```',
  '',
].join('\n');

export const PLAN_TEXT = [
  'Goal: add a validation method to ZCL_DEMO_PLAN.',
  '',
  'Steps:',
  '- GetClass ZCL_DEMO_PLAN — confirm the method surface',
  '- Add a validate() method guarding the existing entry point',
  '- Activate and re-run the unit test',
  '',
  'Risk: low — additive method, no signature change to existing callers.',
].join('\n');

/** The objective of a "/graph " command in the last user message, or null. */
export function graphObjective(request: ChatRequest): string | null {
  const last = request.messages.findLast((m) => m.role === 'user')?.content.trim() ?? '';
  if (!last.startsWith(GRAPH_COMMAND)) return null;
  return last.slice(GRAPH_COMMAND.length).trim() || DEFAULT_OBJECTIVE;
}

export function graphAnswer(objective: string): string {
  return `Synthesized answer for: ${objective}`;
}

export function graphScript(objective: string): ChatEvent[] {
  const runId = GRAPH_RUN_ID;
  const answer = graphAnswer(objective);
  const node = (nodeId: string, nodeKind: 'node.started' | 'node.succeeded'): ChatEvent => ({
    kind: 'graph_tick',
    runId,
    nodeId,
    nodeKind,
    phase: 'execute',
  });
  return [
    { kind: 'meta', personaId: 'read-write', scope: 'code', model: 'stub', graph: true, runId: '' },
    {
      kind: 'graph_spec',
      runId,
      plan: {
        objective,
        workers: [
          { id: 'w1', role: 'researcher', objective: 'find A' },
          { id: 'w2', role: 'researcher', objective: 'find B' },
          { id: 'w3', role: 'analyst', objective: 'combine', dependsOn: ['w1', 'w2'] },
        ],
      },
    },
    { kind: 'graph_tick', runId, phase: 'execute' },
    node('w1', 'node.started'),
    node('w2', 'node.started'),
    node('w1', 'node.succeeded'),
    node('w2', 'node.succeeded'),
    node('w3', 'node.started'),
    node('w3', 'node.succeeded'),
    { kind: 'graph_tick', runId, phase: 'verify' },
    { kind: 'graph_tick', runId, phase: 'synthesize' },
    { kind: 'assistant', text: answer, step: 1 },
    {
      kind: 'graph_result',
      runId,
      status: 'completed',
      phase: 'done',
      answer,
      verdict: { accepted: ['w1', 'w2', 'w3'], rejected: [] },
      reduced: {
        items: [
          { workerId: 'w1', summary: 'found A' },
          { workerId: 'w2', summary: 'found B' },
          { workerId: 'w3', summary: 'combined' },
        ],
        deduped: 0,
        rejected: 0,
      },
    },
    { kind: 'done', text: answer, steps: 3 },
  ];
}

export interface ScriptSettings {
  /** The brief sessions by project id, shared with the brief operations. */
  briefs: Map<string, BriefSession>;
  chatInvite: boolean;
  now(): string;
}

function briefQuestion(id: string, category: string, text: string, askedAt: string): BriefQuestion {
  return { id, category, text, blocking: true, status: 'open', askedAt };
}

/** Build mode's answer; opens the first two questions of an active brief that has none. */
function buildModeText(projectId: string, settings: ScriptSettings): string {
  const session = settings.briefs.get(projectId);
  if (session?.status !== 'active') return STARTER_SPEC_TEXT;
  if (session.questions.length > 0) return FOLLOW_UP_BUILD_TEXT;
  const now = settings.now();
  settings.briefs.set(projectId, {
    ...session,
    questions: [
      briefQuestion('q-1', 'goals', 'What is the primary goal of this project?', now),
      briefQuestion('q-2', 'actors', 'Who are the main users or actors involved?', now),
    ],
    version: session.version + 1,
    updatedAt: now,
  });
  return FIRST_BUILD_TURN_TEXT;
}

export function defaultScript(request: ChatRequest, settings: ScriptSettings): ChatEvent[] {
  const skillIds = request.skillIds ?? [];
  const agentIds = request.agentIds ?? [];
  const bare = skillIds.length === 0 && agentIds.length === 0;
  const inviting = settings.chatInvite && bare && !request.planMode;
  const systemIds = request.systemIds ?? [];
  const target = systemIds.length > 0 ? { systemId: systemIds[0] } : {};
  const model = request.model || DEFAULT_MODEL;
  const { kind: _kind, ...autoActivatedSkill } = HEALTH_CHECK_SKILL;
  const events: ChatEvent[] = [
    {
      kind: 'meta',
      personaId: 'read-write',
      scope: 'code',
      model: 'stub',
      skillIds: [...skillIds],
      agentIds: [...agentIds],
      // Nothing attached: the engine's automatic choice picks the health check.
      ...(bare ? { autoActivatedSkill } : {}),
      ...(systemIds.length > 0 ? { systemIds: [...systemIds] } : {}),
    },
    {
      kind: 'prompt_estimate',
      // The engine also counts its system prompt, hence twice the page's estimate.
      tokens: Math.round(2 * sendBasisOf(request)),
      contextWindow: request.model ? contextWindow(request.model) : DEFAULT_CONTEXT_BUDGET,
      model,
    },
    {
      kind: 'tool_call',
      toolCallId: 'c1',
      toolName: 'GetTable',
      arguments: { table_name: 'T001' },
      step: 1,
      ...target,
    },
    {
      kind: 'tool_result',
      toolCallId: 'c1',
      toolName: 'GetTable',
      result: 'BUKRS=1000,1100',
      isError: false,
      denied: false,
      step: 1,
      ...target,
    },
    { kind: 'usage', promptTokens: 320, completionTokens: 18, totalTokens: 338, step: 1 },
  ];
  const done: ChatDoneEvent = { kind: 'done', text: 'T001 has 2 company codes.', steps: 2 };
  if (request.buildMode && request.projectId) done.text = buildModeText(request.projectId, settings);

  if (request.planMode) events.push({ kind: 'plan_proposed', text: PLAN_TEXT, step: 2 });
  else if (inviting) events.push({ kind: 'invite_proposed', proposals: [{ ...HEALTH_CHECK_SKILL }], step: 2 });
  else events.push(done);
  return events;
}

/** The answer streamed in two halves right before a "done" that has text. */
export function withAnswerChunks(events: ChatEvent[]): ChatEvent[] {
  const index = events.findIndex((e) => e.kind === 'done' && e.text !== '');
  if (index < 0) return events;
  const text = (events[index] as ChatDoneEvent).text;
  const cut = Math.max(1, Math.floor(text.length / 2));
  return [
    ...events.slice(0, index),
    { kind: 'assistant', text: text.slice(0, cut), step: 2 },
    { kind: 'assistant', text: text.slice(cut), step: 2 },
    ...events.slice(index),
  ];
}

export const PAUSE_AFTER_TOOL_CALL_MS = 450;
export const PAUSE_MS = 120;
