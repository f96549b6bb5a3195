// The demo engine's build run: its journal up to the specification gate and the artifacts of its
// stages.
import type { BriefSession } from '../../api/types/brief';
import type { BuildEvent, BuildPhase, BuildStageID } from '../../api/types/buildRun';

export const DEMO_BUILD_RUN_ID = 'build-demo-1';
export const DEMO_BUILD_PROJECT = 'demo-project';
export const DEMO_BUILD_DIGEST = 'sha256:demo';

const at = (seconds: number) => `2026-07-20T10:00:${String(seconds).padStart(2, '0')}Z`;

const EARLY_STAGES: readonly (BuildStageID & BuildPhase)[] = ['brief', 'spec', 'domain', 'architecture'];

/** Created, the four early stages started and completed, then the specification gate. */
export const DEMO_BUILD_EVENTS: readonly BuildEvent[] = [
  { seq: 1, kind: 'run.created', phase: 'brief', stage: 'brief', occurredAt: at(0) },
  ...EARLY_STAGES.flatMap((stage, index): BuildEvent[] => [
    { seq: 2 + index * 2, kind: 'stage.started', phase: 'brief', stage, occurredAt: at(3 + index * 6) },
    {
      seq: 3 + index * 2,
      kind: 'stage.completed',
      transition: 'stage-completed',
      phase: stage,
      stage,
      occurredAt: at(6 + index * 6),
    },
  ]),
  { seq: 10, kind: 'approval.requested', phase: 'awaiting-spec-approval', stage: 'architecture', occurredAt: at(30) },
];

/** Blocks of Markdown, one blank line apart, ending with a line break. */
const markdown = (...blocks: string[]) => `${blocks.join('\n\n')}\n`;

const BLOCK_REASON = 'no heal controller wired (offline demo run)';
const TARGET = { name: 'ZCL_DEMO_APPROVAL', type: 'CLAS', package: '$ZDEMO' };
const json = (value: unknown) => `${JSON.stringify(value, null, 2)}\n`;

const FIXED_ARTIFACTS: Readonly<Record<string, string>> = {
  brief: markdown('# Business request', 'Placeholder brief artifact (?demo=1).'),
  spec: markdown(
    '# Specification',
    'Clarified requirement (demo).',
    '## REQ-001',
    'As a clerk I must approve purchase orders over 10k so that spend is controlled.',
  ),
  domain: markdown('# Domain consistency review', 'No reusable capability (demo).'),
  architecture: markdown('# Architecture & Clean Core review', 'All design decisions approved (demo).'),
  contract: markdown('# Contract generator', 'Placeholder (lands in Slice 3).'),
  plan: markdown('# Task plan', 'One backlog item (demo).'),
  implement: json({
    status: 'blocked',
    blockReason: BLOCK_REASON,
    target: TARGET,
    iterations: [],
    targets: [TARGET, { name: 'ZIF_DEMO_APPROVAL', type: 'INTF', package: '$ZDEMO' }].map((target) => ({
      target,
      status: 'blocked',
      blockReason: BLOCK_REASON,
      iterations: [],
    })),
  }),
  gates: markdown(
    '# Gates',
    '**Target:** CLAS ZCL_DEMO_APPROVAL',
    "**PASS** — every iteration's syntax check and unit tests are green.",
  ),
  review: markdown(
    '# Independent review',
    'Project: `demo-project`',
    '## Implementation outcome',
    [
      '- **Target:** CLAS ZCL_DEMO_APPROVAL ($ZDEMO)',
      '- **Status:** blocked',
      `- **Block reason:** ${BLOCK_REASON}`,
    ].join('\n'),
    '## Recommendation',
    'Do not approve: implementation is blocked. Resolve the block reason and re-run.',
  ),
  approval: markdown(
    '# Approval',
    '**Project:** `demo-project`',
    "Review the gate and review stage artifacts above, then approve or reject this run. The decision is bound to the run's digest and recorded in the audit ledger.",
  ),
  apply: json({
    status: 'blocked',
    blockReason: 'apply: no SAP transport supplied at approval time',
    target: TARGET,
    iterations: [],
    deferredTargets: [],
  }),
};

const list = (items: string[]) => items.map((item) => `- ${item}`).join('\n');

/** The business request of a brief session, as the brief stage writes it. */
export function briefArtifact(session: BriefSession): string {
  const blocks = [
    `# Business request — ${session.id}`,
    `Project: **${session.projectName || session.projectId}** (\`${session.projectId}\`)`,
  ];
  if (session.module) blocks.push(`Module: ${session.module}`);
  if (session.context) blocks.push('## Context', session.context);
  const aims = [
    ...(session.goals ?? []).map((goal) => `**Goal:** ${goal}`),
    ...(session.nonGoals ?? []).map((nonGoal) => `**Non-goal:** ${nonGoal}`),
  ];
  if (aims.length > 0) blocks.push('## Goals & non-goals', list(aims));
  if (session.requirements.length > 0) {
    blocks.push('## Requirements');
    for (const requirement of session.requirements) {
      blocks.push(`### ${requirement.name || requirement.id}`);
      if (requirement.actor || requirement.behavior) {
        blocks.push(`As a **${requirement.actor || 'actor'}**, ${requirement.behavior || 'behaves as specified'}.`);
      }
      const criteria = requirement.acceptanceCriteria ?? [];
      if (criteria.length > 0) blocks.push('Acceptance:', list(criteria));
    }
  }
  return markdown(...blocks);
}

/** A stage's latest artifact; the brief stage writes the remembered brief when there is one. */
export function buildArtifact(stage: string, brief: BriefSession | null): string {
  if (stage === 'brief' && brief) return briefArtifact(brief);
  return Object.hasOwn(FIXED_ARTIFACTS, stage) ? FIXED_ARTIFACTS[stage] : markdown(`# ${stage}`, '(no artifact)');
}
