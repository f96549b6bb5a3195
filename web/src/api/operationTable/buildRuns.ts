// The operations of the project, brief, dashboard/flow, coding-run, process
// triage and build-run surfaces, each with the request a sample call produces.

import type { OperationRow } from './row';

const flowDef = { id: 'flow-1', name: 'Daily', version: 1, nodes: [], edges: [] };
const approval = { requestId: 'req-1', digest: 'd1', approved: true };
const noop = (): void => {};

export const projectOperations: OperationRow[] = [
  { name: 'listProjects', method: 'GET', path: '/api/project/list', body: 'none', call: (c) => c.listProjects() },
  {
    name: 'createProject',
    method: 'POST',
    path: '/api/project/create',
    body: 'json',
    call: (c) => c.createProject({ name: 'Demo' }),
  },
  {
    name: 'getProjectSpec',
    method: 'GET',
    path: '/api/project/spec',
    body: 'none',
    call: (c) => c.getProjectSpec('p1'),
  },
  {
    name: 'saveProjectSpec',
    method: 'PUT',
    path: '/api/project/spec',
    body: 'json',
    call: (c) => c.saveProjectSpec({ projectId: 'p1', content: '# Spec' }),
  },
  {
    name: 'listProjectFiles',
    method: 'GET',
    path: '/api/project/files',
    body: 'none',
    call: (c) => c.listProjectFiles('p1'),
  },
  {
    name: 'readProjectFile',
    method: 'GET',
    path: '/api/project/file',
    body: 'none',
    call: (c) => c.readProjectFile('p1', 'src/a b.abap'),
  },
  {
    name: 'saveProjectFile',
    method: 'PUT',
    path: '/api/project/file',
    body: 'json',
    call: (c) => c.saveProjectFile({ projectId: 'p1', path: 'src/a.abap', content: 'x' }),
  },
  {
    name: 'revealProject',
    method: 'POST',
    path: '/api/project/reveal',
    body: 'json',
    call: (c) => c.revealProject('p1'),
  },
  {
    name: 'getActiveProject',
    method: 'GET',
    path: '/api/project/active',
    body: 'none',
    call: (c) => c.getActiveProject('chat-1'),
  },
  {
    name: 'setActiveProject',
    method: 'PUT',
    path: '/api/project/active',
    body: 'json',
    call: (c) => c.setActiveProject({ chatId: 'chat-1', projectId: 'p1' }),
  },
];

const briefStep = (name: string, step: string, call: OperationRow['call']): OperationRow => ({
  name,
  method: 'POST',
  path: `/api/build-briefs/${step}`,
  body: 'json',
  call,
});

export const briefOperations: OperationRow[] = [
  briefStep('startBrief', 'start', (c) => c.startBrief({ projectId: 'p1' })),
  {
    name: 'getBriefState',
    method: 'GET',
    path: '/api/build-briefs/state',
    body: 'none',
    call: (c) => c.getBriefState('p1'),
  },
  briefStep('askBriefQuestions', 'ask', (c) =>
    c.askBriefQuestions({ projectId: 'p1', questions: [{ category: 'scope', text: 'Which plant?' }] }),
  ),
  briefStep('answerBriefQuestion', 'answer', (c) =>
    c.answerBriefQuestion({ projectId: 'p1', questionId: 'q1', answer: '1000' }),
  ),
  briefStep('updateBriefRequirements', 'requirements', (c) =>
    c.updateBriefRequirements({ projectId: 'p1', requirements: [{ name: 'R1' }] }),
  ),
  briefStep('recordBriefEvidence', 'evidence', (c) =>
    c.recordBriefEvidence({ projectId: 'p1', evidence: [{ source: 'manual', summary: 'S' }] }),
  ),
  briefStep('generateBriefDesign', 'design', (c) =>
    c.generateBriefDesign({ projectId: 'p1', design: { recommendation: 'RAP' } }),
  ),
  briefStep('planBriefObjects', 'object-plan', (c) =>
    c.planBriefObjects({ projectId: 'p1', objects: [{ name: 'ZCL_A', type: 'CLAS' }] }),
  ),
  briefStep('recordBriefGeneratedFiles', 'generated-files', (c) =>
    c.recordBriefGeneratedFiles({ projectId: 'p1', files: [{ path: 'src/a.abap' }] }),
  ),
  briefStep('recordBriefValidation', 'validation', (c) =>
    c.recordBriefValidation({ projectId: 'p1', results: [{ gate: 'syntax', status: 'pass' }] }),
  ),
  briefStep('recordBriefRepair', 'repair', (c) => c.recordBriefRepair({ projectId: 'p1', status: 'fixed' })),
  briefStep('stageBriefMemory', 'memory', (c) =>
    c.stageBriefMemory({ projectId: 'p1', candidates: [{ type: 'fact', summary: 'S' }] }),
  ),
  briefStep('generateBriefManifest', 'manifest', (c) => c.generateBriefManifest('p1')),
  briefStep('advanceBriefPhase', 'advance', (c) => c.advanceBriefPhase('p1')),
  briefStep('renderBriefSpec', 'render', (c) => c.renderBriefSpec('p1')),
];

export const dashboardOperations: OperationRow[] = [
  { name: 'listDashboards', method: 'GET', path: '/api/dashboards', body: 'none', call: (c) => c.listDashboards() },
  {
    name: 'getDashboardHTML',
    method: 'GET',
    path: '/api/dashboards/html',
    body: 'none',
    call: (c) => c.getDashboardHTML('d1'),
  },
  {
    name: 'saveDashboard',
    method: 'POST',
    path: '/api/dashboards',
    body: 'json',
    call: (c) => c.saveDashboard({ name: 'Sales', html: '<p>x</p>' }),
  },
  {
    name: 'deleteDashboard',
    method: 'DELETE',
    path: '/api/dashboards',
    body: 'none',
    call: (c) => c.deleteDashboard('d1'),
  },
  { name: 'listFlows', method: 'GET', path: '/api/flows', body: 'none', call: (c) => c.listFlows() },
  { name: 'registerFlow', method: 'POST', path: '/api/flows', body: 'json', call: (c) => c.registerFlow(flowDef) },
  { name: 'runFlow', method: 'POST', path: '/api/flows/run', body: 'none', call: (c) => c.runFlow('flow-1', 'ws-1') },
  { name: 'flowHistory', method: 'GET', path: '/api/flows/runs', body: 'none', call: (c) => c.flowHistory('flow-1') },
];

export const processTriageOperations: OperationRow[] = [
  {
    name: 'processtriage',
    method: 'POST',
    path: '/api/processtriage',
    body: 'json',
    call: (c) => c.processtriage({ module: 'O2C', documentNumber: '4711' }),
  },
];

const run = '/api/coding-runs/run%201';
const runId = 'run 1';

export const codingRunOperations: OperationRow[] = [
  {
    name: 'createCodingRun',
    method: 'POST',
    path: '/api/coding-runs',
    body: 'json',
    call: (c) => c.createCodingRun('p1', 'spec-first'),
  },
  { name: 'getCodingRun', method: 'GET', path: run, body: 'none', call: (c) => c.getCodingRun(runId) },
  {
    name: 'approveCodingRun',
    method: 'POST',
    path: `${run}/approve`,
    body: 'json',
    call: (c) => c.approveCodingRun(runId, approval),
  },
  {
    name: 'respondCodingRun',
    method: 'POST',
    path: `${run}/respond`,
    body: 'json',
    call: (c) => c.respondCodingRun(runId, { message: 'Use plant 1000' }),
  },
  {
    name: 'resolveCodingRunBudget',
    method: 'POST',
    path: `${run}/budget-continue`,
    body: 'json',
    call: (c) => c.resolveCodingRunBudget(runId, { requestId: 'req-1', digest: 'd1', continue: true }),
  },
  { name: 'pauseCodingRun', method: 'POST', path: `${run}/pause`, body: 'json', call: (c) => c.pauseCodingRun(runId) },
  {
    name: 'resumeCodingRun',
    method: 'POST',
    path: `${run}/resume`,
    body: 'json',
    call: (c) => c.resumeCodingRun(runId),
  },
  {
    name: 'cancelCodingRun',
    method: 'POST',
    path: `${run}/cancel`,
    body: 'json',
    call: (c) => c.cancelCodingRun(runId),
  },
  {
    name: 'restartCodingRun',
    method: 'POST',
    path: `${run}/restart`,
    body: 'json',
    call: (c) => c.restartCodingRun(runId),
  },
  {
    name: 'forceStopCodingRun',
    method: 'POST',
    path: `${run}/force-stop`,
    body: 'json',
    call: (c) => c.forceStopCodingRun(runId, 'me'),
  },
  { name: 'deleteCodingRun', method: 'DELETE', path: run, body: 'none', call: (c) => c.deleteCodingRun(runId) },
  {
    name: 'bulkDeleteCodingRuns',
    method: 'POST',
    path: '/api/coding-runs/bulk-delete',
    body: 'json',
    call: (c) => c.bulkDeleteCodingRuns(['r1', 'r2']),
  },
  {
    name: 'promoteCodingRun',
    method: 'POST',
    path: `${run}/promote`,
    body: 'json',
    call: (c) => c.promoteCodingRun(runId),
  },
  {
    name: 'getCodingRunDiff',
    method: 'GET',
    path: `${run}/artifacts/diffs/%2FDMO%2FCL_A.diff`,
    body: 'none',
    call: (c) => c.getCodingRunDiff(runId, '/DMO/CL_A'),
  },
  {
    name: 'getCodingRunTestResults',
    method: 'GET',
    path: `${run}/artifacts/tests/results.json`,
    body: 'none',
    call: (c) => c.getCodingRunTestResults(runId),
  },
  {
    name: 'streamCodingRunEvents',
    method: 'GET',
    path: `${run}/events`,
    body: 'none',
    call: (c) => c.streamCodingRunEvents(runId, 0, noop, noop),
  },
  { name: 'listCodingRuns', method: 'GET', path: '/api/coding-runs', body: 'none', call: (c) => c.listCodingRuns() },
  {
    name: 'streamCodingRun',
    method: 'GET',
    path: `${run}/stream`,
    body: 'none',
    call: (c) => c.streamCodingRun(runId, 0, noop, noop),
  },
];

const build = '/api/build-runs/b%2F1';
const buildId = 'b/1';

export const buildRunOperations: OperationRow[] = [
  {
    name: 'createBuildRun',
    method: 'POST',
    path: '/api/build-runs',
    body: 'json',
    call: (c) => c.createBuildRun('p1', 'brief-1'),
  },
  { name: 'getBuildRun', method: 'GET', path: build, body: 'none', call: (c) => c.getBuildRun(buildId) },
  { name: 'listBuildRuns', method: 'GET', path: '/api/build-runs', body: 'none', call: (c) => c.listBuildRuns() },
  {
    name: 'approveBuildRun',
    method: 'POST',
    path: `${build}/approve`,
    body: 'json',
    call: (c) => c.approveBuildRun(buildId, approval),
  },
  {
    name: 'cancelBuildRun',
    method: 'POST',
    path: `${build}/cancel`,
    body: 'json',
    call: (c) => c.cancelBuildRun(buildId),
  },
  {
    name: 'getBuildRunArtifact',
    method: 'GET',
    path: `${build}/artifacts/spec`,
    body: 'none',
    call: (c) => c.getBuildRunArtifact(buildId, 'spec'),
  },
  {
    name: 'streamBuildRunEvents',
    method: 'GET',
    path: `${build}/events`,
    body: 'none',
    call: (c) => c.streamBuildRunEvents(buildId, 0, noop, noop),
  },
];

/** All 59 operations of these surfaces. */
export const buildRunsOperations: OperationRow[] = [
  ...projectOperations,
  ...briefOperations,
  ...dashboardOperations,
  ...processTriageOperations,
  ...codingRunOperations,
  ...buildRunOperations,
];
