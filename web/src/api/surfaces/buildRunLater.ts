// The build-run operations only the build views call: creation, reading, the event stream,
// approval, cancelling and the artifacts. They come with the later surfaces' chunk
// (laterSurfaces.ts). An approval answered 409 gives the run's current view instead of failing.

import {
  failureError,
  labelMessage,
  readChecked,
  readErrorBody,
  requestJSON,
  requestTolerant,
  seg,
  sendRaw,
  sendUnlessAbsent,
  type RequestContext,
  type RequestSpec,
} from '../core/request';
import { buildEventSchema } from '../streams/runEventSchemas';
import { resumableRunStream, type RunStreamSnapshot } from '../streams/runStream';
import { BuildRunViewSchema, type BuildEvent, type BuildRunApproveRequest, type BuildRunView } from '../types/buildRun';
import { listOrNone } from './answerFields';
import { requestRunView } from './runConflict';
import { buildRunPath } from './runPaths';

export interface BuildRunLaterClient {
  createBuildRun(projectId: string, briefId?: string): Promise<BuildRunView>;
  getBuildRun(runId: string): Promise<BuildRunView>;
  streamBuildRunEvents(
    runId: string,
    after: number,
    onEvent: (event: BuildEvent) => void,
    onSnapshot?: (snapshot: RunStreamSnapshot) => void,
  ): () => void;
  listBuildRuns(): Promise<BuildRunView[]>;
  approveBuildRun(runId: string, req: BuildRunApproveRequest): Promise<BuildRunView>;
  cancelBuildRun(runId: string, actor?: string): Promise<BuildRunView>;
  /** The stage's latest artifact as text (Markdown for the early, document-writing stages, JSON later); empty while it has none (404). */
  getBuildRunArtifact(runId: string, stage: string): Promise<string>;
}

function carriesRunId(body: unknown): boolean {
  return body !== null && typeof body === 'object' && !Array.isArray(body) && 'runId' in body;
}

/**
 * A failure body that names a run is a run record, not an engine message, so
 * such a failure takes the label form.
 */
async function createRun(ctx: RequestContext, spec: RequestSpec): Promise<BuildRunView> {
  const res = await sendRaw(ctx, spec);
  if (res.ok) return readChecked(res, spec, BuildRunViewSchema);
  const body = await readErrorBody(res.clone());
  if (carriesRunId(body)) throw new Error(labelMessage(spec.label, res.status));
  throw await failureError(res, spec);
}

export function createBuildRunLaterClient(ctx: RequestContext): BuildRunLaterClient {
  return {
    createBuildRun: (projectId, briefId) =>
      createRun(ctx, {
        method: 'POST',
        path: '/api/build-runs',
        json: briefId ? { projectId, briefId } : { projectId },
        label: 'build run create',
        rule: 'message',
      }),
    getBuildRun: (runId) =>
      requestJSON(ctx, { path: buildRunPath(runId), label: 'build run get', rule: 'status' }, BuildRunViewSchema),
    streamBuildRunEvents: (runId, after, onEvent, onSnapshot) =>
      resumableRunStream(ctx, `${buildRunPath(runId)}/events`, buildEventSchema, after, onEvent, onSnapshot),
    listBuildRuns: () =>
      requestTolerant(
        ctx,
        { path: '/api/build-runs', label: 'build run list', rule: 'status' },
        listOrNone(BuildRunViewSchema),
      ),
    approveBuildRun: (runId, req) =>
      requestRunView(
        ctx,
        {
          method: 'POST',
          path: `${buildRunPath(runId)}/approve`,
          json: req,
          label: 'build run approve',
          rule: 'message',
        },
        BuildRunViewSchema,
      ),
    cancelBuildRun: (runId, actor) =>
      requestJSON(
        ctx,
        {
          method: 'POST',
          path: `${buildRunPath(runId)}/cancel`,
          json: actor ? { actor } : {},
          label: 'build run cancel',
          rule: 'status',
        },
        BuildRunViewSchema,
      ),
    async getBuildRunArtifact(runId, stage) {
      const spec: RequestSpec = {
        path: `${buildRunPath(runId)}/artifacts/${seg(stage)}`,
        label: 'build run artifact',
        rule: 'status',
      };
      const res = await sendUnlessAbsent(ctx, spec);
      return res ? res.text() : '';
    },
  };
}
