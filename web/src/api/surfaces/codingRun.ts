// Coding-agent runs: what the frame reads at start (the run list, one run) and the streams; the
// operations only the run views call are in codingRunLater.ts. Errors are plain.

import { requestJSON, requestTolerant, type RequestContext } from '../core/request';
import { codingRunEventSchema, codingStreamFrameSchema } from '../streams/eventSchemas';
import { resumableRunStream, type RunStreamSnapshot } from '../streams/runStream';
import {
  CodingRunSummarySchema,
  CodingRunViewSchema,
  type CodingRunEvent,
  type CodingRunSummary,
  type CodingRunView,
  type CodingStreamFrame,
} from '../types/codingRun';
import type { CodingRunLaterClient } from './codingRunLater';
import { codingRunPath } from './runPaths';
import { listOrNone } from './answerFields';

/** What the frame and the streams need before the later surfaces' chunk. */
interface CodingRunFirstClient {
  getCodingRun(runId: string): Promise<CodingRunView>;
  streamCodingRunEvents(
    runId: string,
    after: number,
    onEvent: (event: CodingRunEvent) => void,
    onSnapshot?: (snapshot: RunStreamSnapshot) => void,
  ): () => void;
  /** Newest change first (the engine sorts). */
  listCodingRuns(): Promise<CodingRunSummary[]>;
  /** The merged console stream: journal events and the agent's output lines. */
  streamCodingRun(
    runId: string,
    after: number,
    onFrame: (frame: CodingStreamFrame) => void,
    onSnapshot?: (snapshot: RunStreamSnapshot) => void,
  ): () => void;
}

export interface CodingRunClient extends CodingRunFirstClient, CodingRunLaterClient {}

export function createCodingRunClient(ctx: RequestContext): CodingRunFirstClient {
  return {
    getCodingRun: (runId) =>
      requestJSON(ctx, { path: codingRunPath(runId), label: 'coding run get', rule: 'message' }, CodingRunViewSchema),
    streamCodingRunEvents: (runId, after, onEvent, onSnapshot) =>
      resumableRunStream(ctx, `${codingRunPath(runId)}/events`, codingRunEventSchema, after, onEvent, onSnapshot),
    listCodingRuns: () =>
      requestTolerant(
        ctx,
        { path: '/api/coding-runs', label: 'coding run list', rule: 'status' },
        listOrNone(CodingRunSummarySchema),
      ),
    streamCodingRun: (runId, after, onFrame, onSnapshot) =>
      resumableRunStream(ctx, `${codingRunPath(runId)}/stream`, codingStreamFrameSchema, after, onFrame, onSnapshot),
  };
}
