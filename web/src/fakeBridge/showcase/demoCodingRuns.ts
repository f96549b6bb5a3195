// The demo engine's coding runs: the listed summaries, the one canned run view, its journal
// and its artifacts.
import type {
  CodingPlanArtifact,
  CodingRunEvent,
  CodingStreamFrame,
  CodingTestReport,
} from '../../api/types/codingRun';
import type { CodingRunSummary } from '../../api/types/codingRunSummary';

const project = { projectId: 'proj-demo', briefId: 'brief-demo' };

export const DEMO_CODING_RUNS: readonly CodingRunSummary[] = [
  {
    runId: 'run-implementing',
    ...project,
    phase: 'implementing',
    status: 'active',
    createdAt: '2026-07-11T09:00:00Z',
    updatedAt: '2026-07-13T10:05:00Z',
  },
  {
    runId: 'run-approval',
    ...project,
    phase: 'awaiting-change-approval',
    status: 'blocked',
    createdAt: '2026-07-10T08:00:00Z',
    updatedAt: '2026-07-10T11:00:00Z',
  },
  {
    runId: 'run-done',
    ...project,
    phase: 'completed',
    status: 'active',
    createdAt: '2026-07-09T08:00:00Z',
    updatedAt: '2026-07-09T12:00:00Z',
  },
];

export const DEMO_RUN_ID = 'run-demo';
export const DEMO_RUN_CREATED = '2026-07-11T09:00:00Z';

export const DEMO_PLAN: CodingPlanArtifact = {
  schemaVersion: '1',
  packageDigest: 'sha256:demo',
  source: 'deterministic-projection',
  objects: [{ name: 'ZR_DEMO_REPORT', type: 'PROG', package: '$ZDEMO' }],
  workItems: [{ id: 'wi-1', summary: 'implement the report' }],
  testPlan: [{ id: 'at-1', name: 'report renders rows' }],
  generatedAt: DEMO_RUN_CREATED,
};

const at = (time: string) => `2026-07-11T${time}Z`;

/** The plan-gate run's journal, replayed to every subscriber. */
export const DEMO_RUN_EVENTS: readonly CodingRunEvent[] = [
  { seq: 1, kind: 'run.created', phase: 'draft', occurredAt: at('09:00:00') },
  { seq: 2, kind: 'phase.changed', transition: 'start-run', phase: 'preflight', occurredAt: at('09:00:05') },
  { seq: 3, kind: 'phase.changed', transition: 'preflight-ok', phase: 'planning', occurredAt: at('09:00:30') },
  { seq: 4, kind: 'plan.proposed', phase: 'planning', occurredAt: at('09:01:10') },
  {
    seq: 5,
    kind: 'phase.changed',
    transition: 'plan-proposed',
    phase: 'awaiting-plan-approval',
    occurredAt: at('09:01:12'),
  },
  { seq: 6, kind: 'approval.requested', phase: 'awaiting-plan-approval', occurredAt: at('09:01:12') },
];

/** The console stream of an implementing run: one journal event and one output line. */
export const DEMO_RUN_CONSOLE: readonly CodingStreamFrame[] = [
  {
    seq: 1,
    kind: 'event',
    event: {
      seq: 1,
      kind: 'phase.changed',
      transition: 'red-ok',
      phase: 'implementing',
      occurredAt: '2026-07-13T10:00:00Z',
    },
  },
  { seq: 2, kind: 'output', stream: 'stdout', text: 'writing ZDEMO_CLS…', ts: '2026-07-13T10:00:05Z' },
];

export function demoDiff(objectName: string): string {
  return [
    `--- ${objectName} (demo)`,
    `+++ ${objectName} (demo)`,
    '@@ -1,3 +1,3 @@',
    ` REPORT ${objectName.toLowerCase()}.`,
    "-WRITE 'before'.",
    "+WRITE 'after'.",
  ]
    .map((line) => `${line}\n`)
    .join('');
}

export const DEMO_TEST_REPORT: CodingTestReport = {
  unitTests: [{ class: 'ZCL_DEMO_TEST', method: 'compute', passed: true }],
};
