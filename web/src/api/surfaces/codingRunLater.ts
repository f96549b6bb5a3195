// The coding-run operations only the run views call: reading a run and following its streams,
// creation, the control steps, deletion and the artifacts. They come with the later surfaces'
// chunk (laterSurfaces.ts). The control steps answer a 409 with the run's current view instead of
// failing.

import * as v from '../core/schema';
import {
  readChecked,
  requestJSON,
  requestTolerant,
  seg,
  sendUnlessAbsent,
  type RequestContext,
  type RequestSpec,
} from '../core/request';
import { codingRunEventSchema, codingStreamFrameSchema } from '../streams/runEventSchemas';
import { resumableRunStream, type RunStreamSnapshot } from '../streams/runStream';
import {
  CodingBulkDeleteResultSchema,
  CodingRunViewSchema,
  CodingTestReportSchema,
  type CodingBulkDeleteResult,
  type CodingHandoffMode,
  type CodingHandoffOverride,
  type CodingRunApproveRequest,
  type CodingRunBudgetRequest,
  type CodingRunDeleteResult,
  type CodingRunEvent,
  type CodingRunRespondRequest,
  type CodingRunView,
  type CodingStreamFrame,
  type CodingTestReport,
} from '../types/codingRun';

/**
 * The delete answer: the run id the engine names (not JSON counts as an empty record; a run id of
 * the wrong type is an invalid answer, never the asked id in its place).
 */
const DeleteAnswerSchema = v.optional(v.object({ deleted: v.optional(v.string()) }), {});
import { requestRunView } from './runConflict';
import { codingRunPath } from './runPaths';

export interface CodingRunLaterClient {
  getCodingRun(runId: string): Promise<CodingRunView>;
  streamCodingRunEvents(
    runId: string,
    after: number,
    onEvent: (event: CodingRunEvent) => void,
    onSnapshot?: (snapshot: RunStreamSnapshot) => void,
  ): () => void;
  /** The merged console stream: journal events and the agent's output lines. */
  streamCodingRun(
    runId: string,
    after: number,
    onFrame: (frame: CodingStreamFrame) => void,
    onSnapshot?: (snapshot: RunStreamSnapshot) => void,
  ): () => void;
  /** A 409 (a blocked handoff) answers the view with `readiness` listing every failing rule. */
  createCodingRun(
    projectId: string,
    mode?: CodingHandoffMode,
    override?: CodingHandoffOverride,
  ): Promise<CodingRunView>;
  approveCodingRun(runId: string, req: CodingRunApproveRequest): Promise<CodingRunView>;
  respondCodingRun(runId: string, req: CodingRunRespondRequest): Promise<CodingRunView>;
  /** Answers a budget gate. */
  resolveCodingRunBudget(runId: string, req: CodingRunBudgetRequest): Promise<CodingRunView>;
  pauseCodingRun(runId: string): Promise<CodingRunView>;
  resumeCodingRun(runId: string): Promise<CodingRunView>;
  cancelCodingRun(runId: string): Promise<CodingRunView>;
  /** A failed, cancelled or stale run starts again at implementing on the same package. */
  restartCodingRun(runId: string, actor?: string): Promise<CodingRunView>;
  /** Stops an unfinished run at once, without grace. */
  forceStopCodingRun(runId: string, actor?: string): Promise<CodingRunView>;
  /** Deletes the run and its generated source for good. */
  deleteCodingRun(runId: string): Promise<CodingRunDeleteResult>;
  /** Succeeds whatever the per-run outcomes; active or locked runs come back under `failed`. */
  bulkDeleteCodingRuns(runIds: string[]): Promise<CodingBulkDeleteResult>;
  /** "Send to system": moves a spec-first run parked at the change gate on to applying. */
  promoteCodingRun(runId: string): Promise<CodingRunView>;
  /** The unified diff of one object; the empty text when there is none (404). */
  getCodingRunDiff(runId: string, objectName: string): Promise<string>;
  /** null when the run has no test report (404). */
  getCodingRunTestResults(runId: string): Promise<CodingTestReport | null>;
}

/** An optional actor goes as {actor}, else the body is {}. */
const actorBody = (actor?: string): { actor?: string } => (actor ? { actor } : {});

/** The request body of a run creation: optional parts only when they say something. */
function createBody(
  projectId: string,
  mode?: CodingHandoffMode,
  override?: CodingHandoffOverride,
): Record<string, unknown> {
  const body: Record<string, unknown> = { projectId };
  if (mode !== undefined) body.mode = mode;
  if (override) {
    body.override = true;
    if (override.overrideReason) body.overrideReason = override.overrideReason;
    if (override.actor) body.actor = override.actor;
    if (override.verifyMode) body.verifyMode = override.verifyMode;
  }
  return body;
}

/**
 * A control step: a POST of the JSON body to the run address and the step. The
 * answer is read tolerantly; a 409 gives the run's current view.
 */
function codingRunControl(ctx: RequestContext, runId: string, step: string, body: unknown): Promise<CodingRunView> {
  return requestRunView(
    ctx,
    {
      method: 'POST',
      path: `${codingRunPath(runId)}/${step}`,
      json: body,
      label: 'coding run control',
      rule: 'message',
    },
    CodingRunViewSchema,
  );
}

export function createCodingRunLaterClient(ctx: RequestContext): CodingRunLaterClient {
  const control = (runId: string, step: string, body: unknown) => codingRunControl(ctx, runId, step, body);

  const artifact = (runId: string, rest: string): RequestSpec => ({
    path: `${codingRunPath(runId)}/artifacts/${rest}`,
    label: 'coding run artifact',
    rule: 'status',
  });

  return {
    getCodingRun: (runId) =>
      requestJSON(ctx, { path: codingRunPath(runId), label: 'coding run get', rule: 'message' }, CodingRunViewSchema),
    streamCodingRunEvents: (runId, after, onEvent, onSnapshot) =>
      resumableRunStream(ctx, `${codingRunPath(runId)}/events`, codingRunEventSchema, after, onEvent, onSnapshot),
    streamCodingRun: (runId, after, onFrame, onSnapshot) =>
      resumableRunStream(ctx, `${codingRunPath(runId)}/stream`, codingStreamFrameSchema, after, onFrame, onSnapshot),
    createCodingRun: (projectId, mode, override) =>
      requestRunView(
        ctx,
        {
          method: 'POST',
          path: '/api/coding-runs',
          json: createBody(projectId, mode, override),
          label: 'coding run create',
          rule: 'message',
        },
        CodingRunViewSchema,
      ),
    approveCodingRun: (runId, req) => control(runId, 'approve', req),
    respondCodingRun: (runId, req) => control(runId, 'respond', req),
    resolveCodingRunBudget: (runId, req) => control(runId, 'budget-continue', req),
    pauseCodingRun: (runId) => control(runId, 'pause', {}),
    resumeCodingRun: (runId) => control(runId, 'resume', {}),
    cancelCodingRun: (runId) => control(runId, 'cancel', {}),
    restartCodingRun: (runId, actor) => control(runId, 'restart', actorBody(actor)),
    forceStopCodingRun: (runId, actor) => control(runId, 'force-stop', actorBody(actor)),
    async deleteCodingRun(runId) {
      const answer = await requestTolerant(
        ctx,
        { method: 'DELETE', path: codingRunPath(runId), label: 'coding run delete', rule: 'message' },
        DeleteAnswerSchema,
      );
      return { deleted: answer.deleted ?? runId };
    },
    bulkDeleteCodingRuns: (runIds) =>
      requestJSON(
        ctx,
        {
          method: 'POST',
          path: '/api/coding-runs/bulk-delete',
          json: { runIds },
          label: 'coding run bulk-delete',
          rule: 'message',
        },
        CodingBulkDeleteResultSchema,
      ),
    promoteCodingRun: (runId) => control(runId, 'promote', {}),

    // A missing artifact is an ordinary state of a run; any other failure is the read's error.
    async getCodingRunDiff(runId, objectName) {
      const res = await sendUnlessAbsent(ctx, artifact(runId, `diffs/${seg(objectName)}.diff`));
      return res ? res.text() : '';
    },
    async getCodingRunTestResults(runId) {
      const spec = artifact(runId, 'tests/results.json');
      const res = await sendUnlessAbsent(ctx, spec);
      return res ? readChecked(res, spec, v.nullable(CodingTestReportSchema)) : null;
    },
  };
}
