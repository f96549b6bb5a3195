import { describe, expect, it } from 'vitest';
import { FlowError } from '../api/core/errors';
import type { CodingRunEvent, CodingStreamFrame } from '../api/types/codingRun';
import { FakeBridgeClient } from './FakeBridgeClient';

const draftOf = (id: string) => ({ id, name: 'Draft', version: 1, nodes: [], edges: [] });

describe('demo flows', () => {
  it('lists the briefing flow, and an appended or replaced flow after registering', async () => {
    const client = new FakeBridgeClient();
    const [flow] = await client.listFlows();
    expect(flow).toMatchObject({ id: 'flow-failed-jobs', name: 'Failed Jobs Briefing', version: 1 });
    expect(flow.nodes.map((n) => [n.id, n.kind])).toEqual([
      ['t', 'schedule-trigger'],
      ['a', 'ai'],
      ['r', 'visualization'],
    ]);
    flow.name = 'changed by the caller';
    await client.registerFlow(draftOf('flow-new'));
    await client.registerFlow({ ...draftOf('flow-new'), name: 'Renamed' });
    expect((await client.listFlows()).map((f) => [f.id, f.name])).toEqual([
      ['flow-failed-jobs', 'Failed Jobs Briefing'],
      ['flow-new', 'Renamed'],
    ]);
  });

  it('keeps a history, oldest first, of published runs only', async () => {
    const client = new FakeBridgeClient();
    const first = await client.runFlow('flow-failed-jobs');
    const second = await client.runFlow('flow-failed-jobs');
    expect(first).toMatchObject({
      flowId: 'flow-failed-jobs',
      status: 'delivered',
      delivered: true,
      output: 'Demo run complete. The flow executed successfully (demo mode).',
      chatId: 'demo-flow-chat',
    });
    expect(first.runId).toMatch(/^run-[0-9a-f]{8}$/);
    const trial = await client.runFlow('', undefined, draftOf('flow-draft'));
    expect(trial.flowId).toBe('flow-draft');
    expect((await client.flowHistory('flow-failed-jobs')).map((r) => r.runId)).toEqual([first.runId, second.runId]);
    expect(await client.flowHistory('flow-draft')).toEqual([]);
  });

  it('refuses an unknown flow without a draft', async () => {
    const failure = new FakeBridgeClient().runFlow('flow-missing');
    await expect(failure).rejects.toBeInstanceOf(FlowError);
    await expect(failure).rejects.toMatchObject({ message: 'unknown flow', status: 404 });
  });
});

describe('demo coding runs', () => {
  it.each([
    ['getCodingRun', (c: FakeBridgeClient) => c.getCodingRun('x'), 'awaiting-plan-approval', 'blocked'],
    ['approveCodingRun', (c: FakeBridgeClient) => c.approveCodingRun('x', approval), 'completed', 'active'],
    ['promoteCodingRun', (c: FakeBridgeClient) => c.promoteCodingRun('x'), 'completed', 'active'],
    ['budget continue', (c: FakeBridgeClient) => c.resolveCodingRunBudget('x', budget(true)), 'implementing', 'active'],
    ['budget stop', (c: FakeBridgeClient) => c.resolveCodingRunBudget('x', budget(false)), 'failed', 'failed'],
    ['pauseCodingRun', (c: FakeBridgeClient) => c.pauseCodingRun('x'), 'paused', 'paused'],
    ['cancelCodingRun', (c: FakeBridgeClient) => c.cancelCodingRun('x'), 'cancelled', 'cancelled'],
  ])('%s answers the canned run at its phase', async (_name, call, phase, status) => {
    const view = await call(new FakeBridgeClient());
    expect(view).toMatchObject({ runId: 'run-demo', projectId: 'proj-demo', phase, status });
    expect(view.plan?.objects).toEqual([{ name: 'ZR_DEMO_REPORT', type: 'PROG', package: '$ZDEMO' }]);
    expect(view.pendingApproval !== undefined).toBe(phase === 'awaiting-plan-approval');
  });

  it('moves, lists newest first and deletes the listed runs', async () => {
    const client = new FakeBridgeClient();
    const ids = async () => (await client.listCodingRuns()).map((r) => r.runId);
    expect(await ids()).toEqual(['run-implementing', 'run-approval', 'run-done']);
    await client.restartCodingRun('run-done');
    expect((await client.listCodingRuns())[0]).toMatchObject({ runId: 'run-done', phase: 'implementing' });
    await client.forceStopCodingRun('run-approval');
    expect((await client.listCodingRuns())[0]).toMatchObject({ runId: 'run-approval', phase: 'cancelled' });
    expect(await client.deleteCodingRun('run-gone')).toEqual({ deleted: 'run-gone' });
    expect(await client.bulkDeleteCodingRuns(['run-done', 'run-gone'])).toEqual({
      deleted: ['run-done'],
      failed: [{ runId: 'run-gone', error: 'run not found' }],
    });
    expect(await client.bulkDeleteCodingRuns(['run-implementing'])).toEqual({ deleted: ['run-implementing'] });
    expect(await ids()).toEqual(['run-approval']);
  });

  it('gives the six-line diff and the test report', async () => {
    const client = new FakeBridgeClient();
    expect(await client.getCodingRunDiff('run-demo', 'ZR_DEMO_REPORT')).toBe(
      "--- ZR_DEMO_REPORT (demo)\n+++ ZR_DEMO_REPORT (demo)\n@@ -1,3 +1,3 @@\n REPORT zr_demo_report.\n-WRITE 'before'.\n+WRITE 'after'.\n",
    );
    expect(await client.getCodingRunTestResults('run-demo')).toEqual({
      unitTests: [{ class: 'ZCL_DEMO_TEST', method: 'compute', passed: true }],
    });
  });

  it('replays both journals after a timer, snapshot last', async () => {
    const client = new FakeBridgeClient();
    const seen: string[] = [];
    client.streamCodingRunEvents(
      'run-demo',
      0,
      (e: CodingRunEvent) => seen.push(`${e.seq} ${e.kind}`),
      (s) => seen.push(`snapshot ${s.lastSeq} ${s.phase}`),
    );
    client.streamCodingRun(
      'run-implementing',
      0,
      (f: CodingStreamFrame) => seen.push(`frame ${f.seq} ${f.kind}`),
      (s) => seen.push(`snapshot ${s.lastSeq} ${s.phase}`),
    );
    expect(seen).toEqual([]);
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(seen).toEqual([
      '1 run.created',
      '2 phase.changed',
      '3 phase.changed',
      '4 plan.proposed',
      '5 phase.changed',
      '6 approval.requested',
      'snapshot 6 awaiting-plan-approval',
      'frame 1 event',
      'frame 2 output',
      'snapshot 2 implementing',
    ]);
  });
});

const approval = { requestId: 'run-demo/plan', digest: 'sha256:demo', approved: true };
const budget = (go: boolean) => ({ requestId: 'r', digest: 'budget:tokens', continue: go });
