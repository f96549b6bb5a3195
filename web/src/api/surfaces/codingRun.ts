// Coding-agent runs: the run list the frame polls at start; reading a run, its streams and the
// operations only the run views call are in codingRunLater.ts. Errors are plain.

import { requestTolerant, type RequestContext } from '../core/request';
import { CodingRunSummarySchema, type CodingRunSummary } from '../types/codingRunSummary';
import type { CodingRunLaterClient } from './codingRunLater';
import { listOrNone } from './answerFields';

/** What the frame needs before the later surfaces' chunk. */
interface CodingRunFirstClient {
  /** Newest change first (the engine sorts). */
  listCodingRuns(): Promise<CodingRunSummary[]>;
}

export interface CodingRunClient extends CodingRunFirstClient, CodingRunLaterClient {}

export function createCodingRunClient(ctx: RequestContext): CodingRunFirstClient {
  return {
    listCodingRuns: () =>
      requestTolerant(
        ctx,
        { path: '/api/coding-runs', label: 'coding run list', rule: 'status' },
        listOrNone(CodingRunSummarySchema),
      ),
  };
}
