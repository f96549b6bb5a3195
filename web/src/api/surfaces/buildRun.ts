// Build-mode pipeline runs: the event stream here; the operations only the build views call are
// in buildRunLater.ts. Errors are plain.

import type { RequestContext } from '../core/request';
import { buildEventSchema } from '../streams/eventSchemas';
import { resumableRunStream, type RunStreamSnapshot } from '../streams/runStream';
import type { BuildEvent } from '../types/buildRun';
import type { BuildRunLaterClient } from './buildRunLater';
import { buildRunPath } from './runPaths';

/** What the streams need before the later surfaces' chunk. */
interface BuildRunFirstClient {
  streamBuildRunEvents(
    runId: string,
    after: number,
    onEvent: (event: BuildEvent) => void,
    onSnapshot?: (snapshot: RunStreamSnapshot) => void,
  ): () => void;
}

export interface BuildRunClient extends BuildRunFirstClient, BuildRunLaterClient {}

export function createBuildRunClient(ctx: RequestContext): BuildRunFirstClient {
  return {
    streamBuildRunEvents: (runId, after, onEvent, onSnapshot) =>
      resumableRunStream(ctx, `${buildRunPath(runId)}/events`, buildEventSchema, after, onEvent, onSnapshot),
  };
}
