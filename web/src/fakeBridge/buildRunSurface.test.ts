import { describe, expect, it } from 'vitest';
import type { BriefSession } from '../api/types/brief';
import type { BuildEvent, BuildRunView } from '../api/types/buildRun';
import { FakeBridgeClient } from './FakeBridgeClient';
import { briefArtifact } from './showcase/demoBuildRuns';

const answer = (run: BuildRunView, approved: boolean) => ({
  requestId: run.pendingApproval?.requestId ?? '',
  digest: run.pendingApproval?.digest ?? '',
  approved,
});

describe('demo build run', () => {
  it('waits at the first gate and walks through plan, review and final to completed', async () => {
    const client = new FakeBridgeClient();
    let run = await client.getBuildRun('build-demo-1');
    expect(run).toEqual({
      runId: 'build-demo-1',
      projectId: 'demo-project',
      phase: 'awaiting-spec-approval',
      status: 'blocked',
      package: { id: 'build-demo-1', projectId: 'demo-project', digest: 'sha256:demo' },
      pendingApproval: { requestId: 'build-demo-1-spec', kind: 'spec', digest: 'sha256:demo' },
    });
    const walked: [string, string, string | undefined, string | undefined][] = [];
    for (let gate = 0; gate < 4; gate++) {
      run = await client.approveBuildRun(run.runId, answer(run, true));
      walked.push([run.phase, run.status, run.pendingApproval?.kind, run.pendingApproval?.requestId]);
    }
    expect(walked).toEqual([
      ['awaiting-plan-approval', 'blocked', 'plan', 'build-demo-1-awaiting-plan-approval'],
      ['awaiting-review-approval', 'blocked', 'review', 'build-demo-1-awaiting-review-approval'],
      ['awaiting-final-approval', 'blocked', 'final', 'build-demo-1-awaiting-final-approval'],
      ['completed', 'completed', undefined, undefined],
    ]);
    expect(await client.listBuildRuns()).toEqual([run]);
  });

  it.each([0, 1, 2, 3])('a refusal after %i approvals cancels the run', async (approvals) => {
    const client = new FakeBridgeClient();
    let run = await client.getBuildRun('build-demo-1');
    for (let i = 0; i < approvals; i++) run = await client.approveBuildRun(run.runId, answer(run, true));
    run = await client.approveBuildRun(run.runId, answer(run, false));
    expect([run.phase, run.status, run.pendingApproval]).toEqual(['cancelled', 'cancelled', undefined]);
  });

  it('cancels without a pending approval', async () => {
    const run = await new FakeBridgeClient().cancelBuildRun('build-demo-1');
    expect([run.phase, run.status, run.pendingApproval]).toEqual(['cancelled', 'cancelled', undefined]);
  });

  it('creates a new run at the first gate, linking a brief only when the project has one', async () => {
    const client = new FakeBridgeClient();
    const bare = await client.createBuildRun('proj-demo', 'brief-demo');
    expect(bare.runId).toMatch(/^build-demo-[0-9a-z]{6}$/);
    expect(bare).toMatchObject({ projectId: 'proj-demo', phase: 'awaiting-spec-approval', status: 'blocked' });
    expect(bare.briefId).toBeUndefined();
    expect(await client.getBuildRunArtifact(bare.runId, 'brief')).toBe(
      '# Business request\n\nPlaceholder brief artifact (?demo=1).\n',
    );

    await client.startBrief({ projectId: 'proj-demo', module: 'MM' });
    await client.updateBriefRequirements({
      projectId: 'proj-demo',
      requirements: [{ name: 'Approve orders', actor: 'buyer', behavior: 'approves orders over 10k' }],
    });
    const linked = await client.createBuildRun('proj-demo', 'brief-demo');
    expect(linked.briefId).toBe('brief-demo');
    expect(await client.getBuildRunArtifact(linked.runId, 'brief')).toBe(
      '# Business request — brief-demo\n\nProject: **Demo Build** (`proj-demo`)\n\nModule: MM\n\n' +
        '## Requirements\n\n### Approve orders\n\nAs a **buyer**, approves orders over 10k.\n',
    );
    expect(await client.getBuildRun(linked.runId)).toEqual(linked);
  });

  it('replays the ten-event journal after a zero-delay timer, then the snapshot', async () => {
    const events: BuildEvent[] = [];
    const snapshot = await new Promise((resolve) => {
      new FakeBridgeClient().streamBuildRunEvents('build-demo-1', 0, (event) => events.push(event), resolve);
      expect(events).toEqual([]);
    });
    expect(snapshot).toEqual({ lastSeq: 10, phase: 'awaiting-spec-approval' });
    expect(events.map((e) => [e.seq, e.kind, e.transition ?? '', e.phase, e.stage])).toEqual([
      [1, 'run.created', '', 'brief', 'brief'],
      [2, 'stage.started', '', 'brief', 'brief'],
      [3, 'stage.completed', 'stage-completed', 'brief', 'brief'],
      [4, 'stage.started', '', 'brief', 'spec'],
      [5, 'stage.completed', 'stage-completed', 'spec', 'spec'],
      [6, 'stage.started', '', 'brief', 'domain'],
      [7, 'stage.completed', 'stage-completed', 'domain', 'domain'],
      [8, 'stage.started', '', 'brief', 'architecture'],
      [9, 'stage.completed', 'stage-completed', 'architecture', 'architecture'],
      [10, 'approval.requested', '', 'awaiting-spec-approval', 'architecture'],
    ]);
    const times = events.map((e) => e.occurredAt);
    expect(times[0]).toBe('2026-07-20T10:00:00Z');
    expect(times[9]).toBe('2026-07-20T10:00:30Z');
    expect([...times].sort()).toEqual(times);
  });

  it.each([
    [
      'spec',
      '# Specification\n\nClarified requirement (demo).\n\n## REQ-001\n\nAs a clerk I must approve purchase orders over 10k so that spend is controlled.\n',
    ],
    ['plan', '# Task plan\n\nOne backlog item (demo).\n'],
    [
      'review',
      '# Independent review\n\nProject: `demo-project`\n\n## Implementation outcome\n\n' +
        '- **Target:** CLAS ZCL_DEMO_APPROVAL ($ZDEMO)\n- **Status:** blocked\n' +
        '- **Block reason:** no heal controller wired (offline demo run)\n\n' +
        '## Recommendation\n\nDo not approve: implementation is blocked. Resolve the block reason and re-run.\n',
    ],
    ['nowhere', '# nowhere\n\n(no artifact)\n'],
  ])('answers the %s artifact word for word', async (stage, text) => {
    expect(await new FakeBridgeClient().getBuildRunArtifact('build-demo-1', stage)).toBe(text);
  });

  it('writes the implementation outcome as indented JSON with one entry per planned target', async () => {
    const text = await new FakeBridgeClient().getBuildRunArtifact('build-demo-1', 'implement');
    expect(text).toContain('\n  "status": "blocked"');
    const outcome = JSON.parse(text) as { targets: { target: { name: string }; status: string }[] };
    expect(outcome.targets.map((t) => [t.target.name, t.status])).toEqual([
      ['ZCL_DEMO_APPROVAL', 'blocked'],
      ['ZIF_DEMO_APPROVAL', 'blocked'],
    ]);
  });
});

describe('brief artifact', () => {
  it('renders context, goals, non-goals and requirements with their fallbacks', () => {
    const session: BriefSession = {
      id: 'brief-1',
      projectId: 'p1',
      phase: 'requirements',
      status: 'active',
      context: 'Purchasing in plant 1000.',
      goals: ['Faster approvals'],
      nonGoals: ['New UI'],
      questions: [],
      requirements: [
        { id: 'req-1', name: 'Approve', actor: 'clerk', acceptanceCriteria: ['a', 'b'], status: 'draft' },
        { id: 'req-2', name: '', status: 'draft' },
      ],
      evidence: [],
      createdAt: '',
      updatedAt: '',
      version: 1,
    };
    expect(briefArtifact(session)).toBe(
      [
        '# Business request — brief-1',
        'Project: **p1** (`p1`)',
        '## Context',
        'Purchasing in plant 1000.',
        '## Goals & non-goals',
        '- **Goal:** Faster approvals\n- **Non-goal:** New UI',
        '## Requirements',
        '### Approve',
        'As a **clerk**, behaves as specified.',
        'Acceptance:',
        '- a\n- b',
        '### req-2',
      ].join('\n\n') + '\n',
    );
  });
});
