// Published flows of the demo engine and their run history, kept per client.
import { FlowError } from '../api/core/errors';
import type { DashboardClient } from '../api/surfaces/dashboard';
import type { FlowRunSummary, FlowWireDef } from '../api/types/flow';
import { copy } from './copy';
import { randomHex } from './random';
import { DEMO_FLOW, DEMO_FLOW_CHAT_ID, DEMO_FLOW_OUTPUT } from './showcase/demoFlows';

type Flows = Pick<DashboardClient, 'listFlows' | 'registerFlow' | 'runFlow' | 'flowHistory'>;

export function createFakeFlows(initial: readonly FlowWireDef[] = [DEMO_FLOW]): Flows {
  const published: FlowWireDef[] = copy([...initial]);
  const history = new Map<string, FlowRunSummary[]>();

  return {
    async listFlows() {
      return copy(published);
    },
    async registerFlow(def) {
      const index = published.findIndex((flow) => flow.id === def.id);
      if (index >= 0) published[index] = copy(def);
      else published.push(copy(def));
      return { ok: true, id: def.id };
    },
    // A draft is trial-run as given: no lookup, no history.
    async runFlow(id, _workspace, draft) {
      if (!draft && !published.some((flow) => flow.id === id)) throw new FlowError('unknown flow', 404);
      const flowId = draft ? id || draft.id : id;
      const summary: FlowRunSummary = { runId: `run-${randomHex(8)}`, flowId, status: 'delivered', delivered: true };
      if (!draft) history.set(id, [...(history.get(id) ?? []), summary]);
      return { ...copy(summary), output: DEMO_FLOW_OUTPUT, chatId: DEMO_FLOW_CHAT_ID };
    },
    async flowHistory(id) {
      return copy(history.get(id) ?? []);
    },
  };
}
