// Coding runs of the demo engine: every control answers the canned run view at the phase the
// operation leads to; the run list and the two journals are canned too.
import type { CodingRunClient } from '../api/surfaces/codingRun';
import type { CodingRunPhase, CodingRunStatus, CodingRunView } from '../api/types/codingRun';
import type { CodingRunSummary } from '../api/types/codingRunSummary';
import { copy } from './copy';
import {
  DEMO_CODING_RUNS,
  DEMO_PLAN,
  DEMO_RUN_CONSOLE,
  DEMO_RUN_CREATED,
  DEMO_RUN_EVENTS,
  DEMO_RUN_ID,
  DEMO_TEST_REPORT,
  demoDiff,
} from './showcase/demoCodingRuns';

const DEMO_PROJECT = 'proj-demo';

function runView(phase: CodingRunPhase, status: CodingRunStatus): CodingRunView {
  return {
    runId: DEMO_RUN_ID,
    projectId: DEMO_PROJECT,
    briefId: 'brief-demo',
    phase,
    status,
    package: { schemaVersion: '1', id: 'pkg-demo', projectId: DEMO_PROJECT },
    readiness: { ready: true },
    plan: copy(DEMO_PLAN),
    lastSeq: 1,
    createdAt: DEMO_RUN_CREATED,
    updatedAt: DEMO_RUN_CREATED,
    ...(phase === 'awaiting-plan-approval' && {
      pendingApproval: { requestId: `${DEMO_RUN_ID}/plan`, kind: 'plan', digest: 'sha256:demo' },
    }),
  };
}

const atPlanGate = async () => runView('awaiting-plan-approval', 'blocked');

/** Both journals arrive after one zero-delay timer; the end-functions do nothing. */
/** Replays once after one zero-delay timer; ended before it, nothing is called back. */
function replayLater<T>(items: readonly T[], onItem: (item: T) => void, finish: () => void): () => void {
  const timer = setTimeout(() => {
    for (const item of items) onItem(copy(item));
    finish();
  }, 0);
  return () => clearTimeout(timer);
}

export function createFakeCodingRuns(initial: readonly CodingRunSummary[] = DEMO_CODING_RUNS): CodingRunClient {
  let runs: CodingRunSummary[] = copy([...initial]);
  const moveListed = (runId: string, phase: string, status: string) => {
    runs = runs.map((run) =>
      run.runId === runId ? { ...run, phase, status, updatedAt: new Date().toISOString() } : run,
    );
  };
  const newestFirst = (a: CodingRunSummary, b: CodingRunSummary) => {
    const [left, right] = [a.updatedAt ?? '', b.updatedAt ?? ''];
    return left === right ? 0 : left < right ? 1 : -1;
  };

  return {
    createCodingRun: atPlanGate,
    getCodingRun: atPlanGate,
    respondCodingRun: atPlanGate,
    resumeCodingRun: atPlanGate,
    approveCodingRun: async () => runView('completed', 'active'),
    promoteCodingRun: async () => runView('completed', 'active'),
    resolveCodingRunBudget: async (_runId, req) =>
      req.continue ? runView('implementing', 'active') : runView('failed', 'failed'),
    pauseCodingRun: async () => runView('paused', 'paused'),
    cancelCodingRun: async () => runView('cancelled', 'cancelled'),
    async restartCodingRun(runId) {
      moveListed(runId, 'implementing', 'active');
      return runView('implementing', 'active');
    },
    async forceStopCodingRun(runId) {
      moveListed(runId, 'cancelled', 'cancelled');
      return runView('cancelled', 'cancelled');
    },
    async deleteCodingRun(runId) {
      runs = runs.filter((run) => run.runId !== runId);
      return { deleted: runId };
    },
    async bulkDeleteCodingRuns(runIds) {
      const listed = new Set(runs.map((run) => run.runId));
      const deleted = runIds.filter((id) => listed.has(id));
      const missing = runIds.filter((id) => !listed.has(id));
      runs = runs.filter((run) => !runIds.includes(run.runId));
      return {
        deleted,
        ...(missing.length > 0 && { failed: missing.map((runId) => ({ runId, error: 'run not found' })) }),
      };
    },
    async listCodingRuns() {
      return copy([...runs].sort(newestFirst));
    },
    async getCodingRunDiff(_runId, objectName) {
      return demoDiff(objectName);
    },
    async getCodingRunTestResults() {
      return copy(DEMO_TEST_REPORT);
    },
    streamCodingRunEvents: (_runId, _after, onEvent, onSnapshot) =>
      replayLater(DEMO_RUN_EVENTS, onEvent, () => onSnapshot?.({ lastSeq: 6, phase: 'awaiting-plan-approval' })),
    streamCodingRun: (_runId, _after, onFrame, onSnapshot) =>
      replayLater(DEMO_RUN_CONSOLE, onFrame, () => onSnapshot?.({ lastSeq: 2, phase: 'implementing' })),
  };
}
