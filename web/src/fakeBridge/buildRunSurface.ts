// The demo engine's one held build run: it waits at its first gate, each approval moves it
// to the next gate until it completes, and a refusal or a cancel ends it.
import type { BuildRunLaterClient } from '../api/surfaces/buildRunLater';
import type { BriefSession } from '../api/types/brief';
import type { BuildPendingApproval, BuildPhase, BuildRunView } from '../api/types/buildRun';
import { copy } from './copy';
import { randomBase36 } from './random';
import {
  DEMO_BUILD_DIGEST,
  DEMO_BUILD_EVENTS,
  DEMO_BUILD_PROJECT,
  DEMO_BUILD_RUN_ID,
  buildArtifact,
} from './showcase/demoBuildRuns';
import type { FakeState } from './state';

type GateKind = BuildPendingApproval['kind'];

/** Where an approved gate leads: the next gate's phase and kind, or completion. */
const NEXT_GATE: Readonly<Record<GateKind, { phase: BuildPhase; kind?: GateKind }>> = {
  spec: { phase: 'awaiting-plan-approval', kind: 'plan' },
  plan: { phase: 'awaiting-review-approval', kind: 'review' },
  review: { phase: 'awaiting-final-approval', kind: 'final' },
  final: { phase: 'completed' },
};

const pendingAt = (phase: string, kind: GateKind): BuildPendingApproval => ({
  requestId: `${DEMO_BUILD_RUN_ID}-${phase}`,
  kind,
  digest: DEMO_BUILD_DIGEST,
});

function atSpecGate(runId: string, projectId: string, briefId?: string): BuildRunView {
  return {
    runId,
    projectId,
    ...(briefId !== undefined && { briefId }),
    phase: 'awaiting-spec-approval',
    status: 'blocked',
    package: { id: DEMO_BUILD_RUN_ID, projectId, digest: DEMO_BUILD_DIGEST },
    pendingApproval: pendingAt('spec', 'spec'),
  };
}

function ended(run: BuildRunView, phase: BuildPhase, status: BuildRunView['status']): BuildRunView {
  const { pendingApproval: _answered, ...rest } = run;
  return { ...rest, phase, status };
}

export function createFakeBuildRuns(state: FakeState): BuildRunLaterClient {
  let run = atSpecGate(DEMO_BUILD_RUN_ID, DEMO_BUILD_PROJECT);
  let brief: BriefSession | null = null;

  return {
    async createBuildRun(projectId, briefId) {
      const session = briefId ? state.briefs.get(projectId) : undefined;
      brief = session ? copy(session) : null;
      run = atSpecGate(`build-demo-${randomBase36(6)}`, projectId, session ? briefId : undefined);
      return copy(run);
    },
    getBuildRun: async () => copy(run),
    listBuildRuns: async () => [copy(run)],
    async approveBuildRun(_runId, req) {
      const pending = run.pendingApproval;
      if (!req.approved) run = ended(run, 'cancelled', 'cancelled');
      else if (pending) {
        const next = NEXT_GATE[pending.kind];
        run = next.kind
          ? { ...run, phase: next.phase, status: 'blocked', pendingApproval: pendingAt(next.phase, next.kind) }
          : ended(run, 'completed', 'completed');
      }
      return copy(run);
    },
    async cancelBuildRun() {
      run = ended(run, 'cancelled', 'cancelled');
      return copy(run);
    },
    getBuildRunArtifact: async (_runId, stage) => buildArtifact(stage, brief),
    // Replayed once per subscription after one zero-delay timer; ended before it, nothing comes.
    streamBuildRunEvents(_runId, _after, onEvent, onSnapshot) {
      const timer = setTimeout(() => {
        for (const event of DEMO_BUILD_EVENTS) onEvent(copy(event));
        onSnapshot?.({ lastSeq: 10, phase: 'awaiting-spec-approval' });
      }, 0);
      return () => clearTimeout(timer);
    },
  };
}
