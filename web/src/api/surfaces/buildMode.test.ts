// Failure mapping and answer conversion of the project, brief, dashboard/flow,
// process-triage, coding-run and build-run surfaces.

import { describe, expect, it } from 'vitest';
import { BriefError, DashboardError, FlowError, ProjectError } from '../core/errors';
import { jsonResponse, networkFailure, textResponse, scriptedSurfaces } from '../testing/recordingFetch';
import { createBriefClient } from './brief';
import { createBuildRunLaterClient } from './buildRunLater';
import { createCodingRunClient } from './codingRun';
import { createCodingRunLaterClient } from './codingRunLater';
import { createDashboardClient } from './dashboard';
import { createProcessTriageClient } from './processTriage';
import { createProjectClient } from './project';
import type { FlowWireDef } from '../types/flow';

const client = scriptedSurfaces((ctx) => ({
  ...createProjectClient(ctx),
  ...createBriefClient(ctx),
  ...createDashboardClient(ctx),
  ...createProcessTriageClient(ctx),
  ...createCodingRunClient(ctx),
  ...createCodingRunLaterClient(ctx),
  ...createBuildRunLaterClient(ctx),
}));
type Surfaces = ReturnType<typeof client>['c'];

const html = () => textResponse('<html>Bad gateway</html>', 502, { 'Content-Type': 'text/html' });
const draft: FlowWireDef = { id: 'flow-draft', name: 'Draft', version: 1, nodes: [], edges: [] };
// A run view both kinds of run accept: the coding run's readiness, the build run's package.
const view = {
  runId: 'run-1',
  projectId: 'p1',
  phase: 'awaiting-plan-approval',
  status: 'blocked',
  package: { id: 'pkg-1', projectId: 'p1' },
  readiness: { ready: true },
};
const CODING_RUN_ROW = { runId: 'r2', phase: 'implementing', status: 'active' };
const viewCore = { runId: 'run-1', projectId: 'p1', phase: 'awaiting-plan-approval', status: 'blocked' };

describe('failure mapping', () => {
  // [operation, answer, error kind, message]; the status always comes from the answer.
  const cases: [string, (c: Surfaces) => Promise<unknown>, () => Response, new (...args: never[]) => Error, string][] =
    [
      // Label form: the body is not looked at.
      [
        'listProjects',
        (c) => c.listProjects(),
        () => jsonResponse({ error: 'ignored' }, 500),
        ProjectError,
        'project list: 500',
      ],
      [
        'getActiveProject',
        (c) => c.getActiveProject('chat-1'),
        () => jsonResponse({ error: 'ignored' }, 404),
        ProjectError,
        'project active: 404',
      ],
      [
        'listDashboards',
        (c) => c.listDashboards(),
        () => jsonResponse({ error: 'ignored' }, 500),
        DashboardError,
        'dashboard list: 500',
      ],
      // Engine message, a present empty one taken as it is.
      [
        'createProject',
        (c) => c.createProject({ name: 'Demo' }),
        () => jsonResponse({ error: 'folder exists' }, 409),
        ProjectError,
        'folder exists',
      ],
      ['revealProject', (c) => c.revealProject('p1'), () => jsonResponse({ error: '' }, 500), ProjectError, ''],
      ['readProjectFile', (c) => c.readProjectFile('p1', 'src/a.abap'), html, ProjectError, 'project file: 502'],
      [
        'setActiveProject',
        (c) => c.setActiveProject({ chatId: 'c1' }),
        () => jsonResponse({}, 400),
        ProjectError,
        'project active: 400',
      ],
      [
        'saveDashboard',
        (c) => c.saveDashboard({ name: 'Sales' }),
        () => jsonResponse({ error: 'html required' }, 400),
        DashboardError,
        'html required',
      ],
      ['deleteDashboard', (c) => c.deleteDashboard('d1'), () => jsonResponse({ error: '' }, 404), DashboardError, ''],
      ['getDashboardHTML', (c) => c.getDashboardHTML('d1'), html, DashboardError, 'dashboard html: 502'],
      [
        'runFlow',
        (c) => c.runFlow('nope'),
        () => jsonResponse({ error: 'unknown flow' }, 404),
        FlowError,
        'unknown flow',
      ],
      ['registerFlow', (c) => c.registerFlow(draft), () => jsonResponse({ error: '' }, 400), FlowError, ''],
      // The list operations of flows take the label form for a list body.
      [
        'listFlows list body',
        (c) => c.listFlows(),
        () => jsonResponse([{ error: 'x' }], 500),
        FlowError,
        'flow list: 500',
      ],
      [
        'listFlows message',
        (c) => c.listFlows(),
        () => jsonResponse({ error: 'scheduler down' }, 503),
        FlowError,
        'scheduler down',
      ],
      [
        'flowHistory list body',
        (c) => c.flowHistory('f1'),
        () => jsonResponse([], 500),
        FlowError,
        'flow history: 500',
      ],
      ['flowHistory not JSON', (c) => c.flowHistory('f1'), html, FlowError, 'flow history: 502'],
      [
        'startBrief',
        (c) => c.startBrief({ projectId: 'p1' }),
        () => jsonResponse({ error: 'session exists' }, 409),
        BriefError,
        'session exists',
      ],
      [
        'getBriefState',
        (c) => c.getBriefState('p1'),
        () => jsonResponse({ error: 'no brief session' }, 404),
        BriefError,
        'no brief session',
      ],
      ['advanceBriefPhase', (c) => c.advanceBriefPhase('p1'), () => jsonResponse({ error: '' }, 400), BriefError, ''],
      [
        'planBriefObjects',
        (c) => c.planBriefObjects({ projectId: 'p1', objects: [] }),
        html,
        BriefError,
        'brief object-plan: 502',
      ],
      [
        'recordBriefGeneratedFiles',
        (c) => c.recordBriefGeneratedFiles({ projectId: 'p1', files: [] }),
        () => jsonResponse({}, 500),
        BriefError,
        'brief generated-files: 500',
      ],
      ['renderBriefSpec', (c) => c.renderBriefSpec('p1'), () => jsonResponse({}, 500), BriefError, 'brief render: 500'],
      // Plain errors.
      [
        'processtriage empty error',
        (c) => c.processtriage({ problemText: 'x' }),
        () => jsonResponse({ error: '' }, 503),
        Error,
        'process triage: 503',
      ],
      [
        'processtriage message',
        (c) => c.processtriage({}),
        () => jsonResponse({ error: 'document number or problem text required' }, 400),
        Error,
        'document number or problem text required',
      ],
      [
        'getCodingRun',
        (c) => c.getCodingRun('r1'),
        () => jsonResponse({ error: 'unknown run' }, 404),
        Error,
        'unknown run',
      ],
      ['createCodingRun', (c) => c.createCodingRun('p1'), () => jsonResponse({}, 500), Error, 'coding run create: 500'],
      [
        'pauseCodingRun message',
        (c) => c.pauseCodingRun('r1'),
        () => jsonResponse({ error: 'run not found' }, 404),
        Error,
        'run not found',
      ],
      ['pauseCodingRun label', (c) => c.pauseCodingRun('r1'), html, Error, 'coding run control: 502'],
      [
        'approveCodingRun empty error',
        (c) => c.approveCodingRun('r1', { requestId: 'q', digest: 'd', approved: true }),
        () => jsonResponse({ error: '' }, 400),
        Error,
        '',
      ],
      [
        'deleteCodingRun',
        (c) => c.deleteCodingRun('r1'),
        () => jsonResponse({ error: 'run is active' }, 409),
        Error,
        'run is active',
      ],
      [
        'bulkDeleteCodingRuns',
        (c) => c.bulkDeleteCodingRuns(['r1']),
        () => jsonResponse({}, 500),
        Error,
        'coding run bulk-delete: 500',
      ],
      [
        'listCodingRuns',
        (c) => c.listCodingRuns(),
        () => jsonResponse({ error: 'ignored' }, 500),
        Error,
        'coding run list: 500',
      ],
      [
        'createBuildRun with runId',
        (c) => c.createBuildRun('p1'),
        () => jsonResponse({ runId: 'b1', error: 'blocked' }, 400),
        Error,
        'build run create: 400',
      ],
      [
        'createBuildRun message',
        (c) => c.createBuildRun('p1'),
        () => jsonResponse({ error: 'unknown project' }, 404),
        Error,
        'unknown project',
      ],
      [
        'approveBuildRun',
        (c) => c.approveBuildRun('b1', { requestId: 'q', digest: 'd', approved: false }),
        () => jsonResponse({ error: 'not waiting' }, 400),
        Error,
        'not waiting',
      ],
      [
        'getBuildRun',
        (c) => c.getBuildRun('b1'),
        () => jsonResponse({ error: 'ignored' }, 404),
        Error,
        'build run get: 404',
      ],
      [
        'cancelBuildRun',
        (c) => c.cancelBuildRun('b1'),
        () => jsonResponse({ error: 'ignored' }, 500),
        Error,
        'build run cancel: 500',
      ],
      [
        'getBuildRunArtifact',
        (c) => c.getBuildRunArtifact('b1', 'plan'),
        () => textResponse('', 500),
        Error,
        'build run artifact: 500',
      ],
      ['listBuildRuns', (c) => c.listBuildRuns(), () => jsonResponse(null, 503), Error, 'build run list: 503'],
    ];

  it.each(cases)('%s', async (_name, call, answer, kind, message) => {
    const res = answer();
    const { c } = client(res);
    const err = await call(c).then(
      () => expect.unreachable('should have failed'),
      (e: unknown) => e as Error & { status?: number },
    );
    expect(err.message).toBe(message);
    if (kind === Error) {
      expect(Object.getPrototypeOf(err)).toBe(Error.prototype);
    } else {
      expect(err).toBeInstanceOf(kind);
      expect(err.status).toBe(res.status);
    }
  });

  it('lets a network failure pass through unchanged, also for the artifacts', async () => {
    for (const call of [(c: Surfaces) => c.listProjects(), (c: Surfaces) => c.getCodingRunDiff('r1', 'ZCL_A')]) {
      const { c } = client(networkFailure);
      await expect(call(c)).rejects.toBeInstanceOf(TypeError);
    }
  });
});

describe('a 409 is the run view', () => {
  const approve = { requestId: 'req-1', digest: 'old', approved: true };
  const conflictCalls: [string, (c: Surfaces) => Promise<unknown>][] = [
    ['approveCodingRun', (c) => c.approveCodingRun('r1', approve)],
    ['respondCodingRun', (c) => c.respondCodingRun('r1', { message: 'go on' })],
    ['resolveCodingRunBudget', (c) => c.resolveCodingRunBudget('r1', { requestId: 'q', digest: 'd', continue: true })],
    ['pauseCodingRun', (c) => c.pauseCodingRun('r1')],
    ['resumeCodingRun', (c) => c.resumeCodingRun('r1')],
    ['cancelCodingRun', (c) => c.cancelCodingRun('r1')],
    ['restartCodingRun', (c) => c.restartCodingRun('r1')],
    ['forceStopCodingRun', (c) => c.forceStopCodingRun('r1')],
    ['promoteCodingRun', (c) => c.promoteCodingRun('r1')],
    ['approveBuildRun', (c) => c.approveBuildRun('b1', approve)],
  ];

  it.each(conflictCalls)('%s completes with the body of a 409', async (_name, call) => {
    const { c } = client(jsonResponse(view, 409));
    await expect(call(c)).resolves.toMatchObject(viewCore);
  });

  it('createCodingRun answered 409 gives the blocked view with every failing rule', async () => {
    const blocked = {
      ...view,
      phase: 'draft',
      readiness: { ready: false, blocking: ['no target system', 'no tests'] },
    };
    const { c } = client(jsonResponse(blocked, 409));
    const run = await c.createCodingRun('p1');
    expect(run.readiness.blocking).toEqual(['no target system', 'no tests']);
  });

  it.each([
    ['a 409 that is not JSON', textResponse('conflict', 409), SyntaxError],
    ['a 409 that is not a run view', jsonResponse({ error: 'stale digest' }, 409), Error],
    ['an empty success', textResponse('', 200), SyntaxError],
  ])('a control step fails %s, never gives an empty view', async (_name, answer, kind) => {
    const { c } = client(answer);
    await expect(c.cancelCodingRun('r1')).rejects.toBeInstanceOf(kind);
  });
});

describe('run artifacts', () => {
  // A 404 is an artifact not written yet; any other failure status is the read's own failure.
  const artifacts: [string, (c: Surfaces) => Promise<unknown>, unknown][] = [
    ['getBuildRunArtifact', (c) => c.getBuildRunArtifact('b1', 'plan'), ''],
    ['getCodingRunDiff', (c) => c.getCodingRunDiff('r1', 'ZCL_A'), ''],
    ['getCodingRunTestResults', (c) => c.getCodingRunTestResults('r1'), null],
  ];
  const labels: Record<string, string> = {
    getBuildRunArtifact: 'build run artifact',
    getCodingRunDiff: 'coding run artifact',
    getCodingRunTestResults: 'coding run artifact',
  };

  it.each(artifacts)('%s answered 404 (no artifact yet) gives its absence', async (_name, call, absent) => {
    const { c } = client(jsonResponse({ error: 'not found' }, 404));
    await expect(call(c)).resolves.toEqual(absent);
  });

  it.each(artifacts.flatMap(([name, call]) => [500, 503, 401].map((status) => [name, status, call] as const)))(
    '%s answered %i fails with its label, never gives its absence',
    async (name, status, call) => {
      const { c } = client(jsonResponse({ error: 'engine busy' }, status));
      await expect(call(c)).rejects.toThrow(`${labels[name]}: ${status}`);
    },
  );

  it('getCodingRunDiff gives the unified diff as text', async () => {
    const diff = '--- a/ZCL_A\n+++ b/ZCL_A\n@@ -1 +1 @@\n-old\n+new\n';
    const { c } = client(textResponse(diff));
    await expect(c.getCodingRunDiff('r1', 'ZCL_A')).resolves.toBe(diff);
  });

  it('getCodingRunTestResults gives the report', async () => {
    const report = { unitTests: [{ class: 'LTC_A', method: 'ok', passed: true }] };
    const { c } = client(jsonResponse(report));
    await expect(c.getCodingRunTestResults('r1')).resolves.toEqual(report);
  });
});

describe('tolerant lists', () => {
  const lists: [string, (c: Surfaces) => Promise<unknown[]>][] = [
    ['listCodingRuns', (c) => c.listCodingRuns()],
    ['listBuildRuns', (c) => c.listBuildRuns()],
    ['listFlows', (c) => c.listFlows()],
    ['flowHistory', (c) => c.flowHistory('f1')],
  ];
  const bodies: [string, () => Response][] = [
    ['null', () => jsonResponse(null)],
    ['not JSON', () => textResponse('<html></html>')],
    ['empty', () => textResponse('')],
  ];

  it.each(lists.flatMap(([name, call]) => bodies.map(([body, res]) => [name, body, call, res] as const)))(
    '%s answered with %s gives an empty list',
    async (_name, _body, call, res) => {
      const { c } = client(res());
      await expect(call(c)).resolves.toEqual([]);
    },
  );

  it.each(lists)('%s answered with a record fails, never shows as an empty list', async (_name, call) => {
    const { c } = client(jsonResponse({ runs: [] }));
    await expect(call(c)).rejects.toThrow(/: invalid answer$/);
  });

  it('passes a list on as received', async () => {
    const rows = [CODING_RUN_ROW, { ...CODING_RUN_ROW, runId: 'r1' }];
    const { c } = client(jsonResponse(rows));
    await expect(c.listCodingRuns()).resolves.toEqual(rows);
  });
});

describe('flows', () => {
  it('runFlow by id sends id and workspace as URL components and no body', async () => {
    const { c, rec } = client(
      jsonResponse({ runId: 'run-1', flowId: 'daily sales', status: 'delivered', delivered: true }),
    );
    const result = await c.runFlow('daily sales', 'ws 1');
    expect(result.delivered).toBe(true);
    const req = rec.last();
    expect(req.url).toBe('http://engine.test/api/flows/run?id=daily%20sales&workspace=ws%201');
    expect(req.bodyForm).toBe('none');
  });

  it('runFlow by id without a workspace sends only the id', async () => {
    const { c, rec } = client();
    await c.runFlow('f1').catch(() => undefined);
    expect(rec.last().url).toBe('http://engine.test/api/flows/run?id=f1');
  });

  it('runFlow with a draft posts the draft and ignores id and workspace', async () => {
    const { c, rec } = client();
    await c.runFlow('published', 'ws-1', draft).catch(() => undefined);
    const req = rec.last();
    expect(req.method).toBe('POST');
    expect(req.url).toBe('http://engine.test/api/flows/run');
    expect(req.body).toEqual(draft);
  });

  it.each([
    ['the answer gives one', jsonResponse({ id: 'flow-7' }), 'flow-7'],
    ['the answer has none', jsonResponse({ ok: true }), 'flow-draft'],
    ['the answer is empty', textResponse(''), 'flow-draft'],
  ])('registerFlow takes the id when %s', async (_case, res, id) => {
    const { c } = client(res);
    await expect(c.registerFlow(draft)).resolves.toEqual({ ok: true, id });
  });
});

describe('answer conversion and bodies', () => {
  it('processtriage gives empty html when the answer lacks it', async () => {
    const report = { subject: 'Order 4711' };
    const { c } = client(jsonResponse({ report }));
    await expect(c.processtriage({ documentNumber: '4711' })).resolves.toEqual({ html: '', report });
  });

  it.each([
    ['the answer names it', jsonResponse({ deleted: 'r1-old' }), 'r1-old'],
    ['the answer is empty', textResponse('', 204), 'r1'],
  ])('deleteCodingRun reports the deleted run when %s', async (_case, res, deleted) => {
    const { c } = client(res);
    await expect(c.deleteCodingRun('r1')).resolves.toEqual({ deleted });
  });

  it.each([
    ['no mode or override', (c: Surfaces) => c.createCodingRun('p1'), { projectId: 'p1' }],
    [
      'an override without a reason',
      (c: Surfaces) => c.createCodingRun('p1', 'spec-first', { override: true, overrideReason: '', actor: 'ana' }),
      { projectId: 'p1', mode: 'spec-first', override: true, actor: 'ana' },
    ],
    [
      'a full override',
      (c: Surfaces) =>
        c.createCodingRun('p1', undefined, { override: true, overrideReason: 'demo', verifyMode: 'permissive' }),
      { projectId: 'p1', override: true, overrideReason: 'demo', verifyMode: 'permissive' },
    ],
    ['restart without an actor', (c: Surfaces) => c.restartCodingRun('r1'), {}],
    ['cancel of a build run with an actor', (c: Surfaces) => c.cancelBuildRun('b1', 'ana'), { actor: 'ana' }],
    ['build run without a brief', (c: Surfaces) => c.createBuildRun('p1', ''), { projectId: 'p1' }],
  ])('sends %s', async (_case, call, body) => {
    const { c, rec } = client();
    // The answer is another test's matter: only the request counts here.
    await call(c).catch(() => undefined);
    expect(rec.last().body).toEqual(body);
  });
});
