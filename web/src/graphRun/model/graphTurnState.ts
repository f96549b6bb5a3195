// The state of an agent-graph run kept on its turn: layout fixed once from the plan, node
// statuses and phase moved by ticks.
import type { ChatGraphTickEvent, GraphNodeStatus, GraphPhase, GraphPlan, GraphTurnState } from '../../api';

export const LEVEL_SPACING = 220;
export const LANE_SPACING = 110;
export const CANVAS_MARGIN = 40;

/** Worker ids by dependency level; unknown dependencies are ignored, workers in a cycle get none. */
export function levels(plan: GraphPlan): string[][] {
  const ids = new Set(plan.workers.map((w) => w.id));
  const inDegree = new Map<string, number>();
  const successors = new Map<string, string[]>();
  for (const worker of plan.workers) inDegree.set(worker.id, 0);
  for (const worker of plan.workers) {
    for (const dep of worker.dependsOn ?? []) {
      if (!ids.has(dep)) continue;
      inDegree.set(worker.id, (inDegree.get(worker.id) ?? 0) + 1);
      successors.set(dep, [...(successors.get(dep) ?? []), worker.id]);
    }
  }
  const result: string[][] = [];
  let level = plan.workers.filter((w) => inDegree.get(w.id) === 0).map((w) => w.id);
  while (level.length > 0) {
    result.push(level);
    const next: string[] = [];
    for (const id of level) {
      for (const successor of successors.get(id) ?? []) {
        const left = (inDegree.get(successor) ?? 0) - 1;
        inDegree.set(successor, left);
        if (left === 0) next.push(successor);
      }
    }
    level = next;
  }
  return result;
}

export function initGraphTurnState(runId: string, plan: GraphPlan): GraphTurnState {
  const positions: GraphTurnState['positions'] = {};
  levels(plan).forEach((level, l) =>
    level.forEach((id, lane) => {
      positions[id] = { x: CANVAS_MARGIN + LEVEL_SPACING * l, y: CANVAS_MARGIN + LANE_SPACING * lane };
    }),
  );
  const nodeStatus: GraphTurnState['nodeStatus'] = {};
  for (const worker of plan.workers) nodeStatus[worker.id] = 'pending';
  const edges = plan.workers.flatMap((w) => (w.dependsOn ?? []).map((source) => ({ source, target: w.id })));
  return { runId, plan, edges, positions, nodeStatus, phase: 'plan' };
}

type TickKind = ChatGraphTickEvent['nodeKind'];

const TICK_STATUS: Readonly<Record<string, GraphNodeStatus>> = {
  'node.started': 'running',
  'node.succeeded': 'succeeded',
  'node.failed': 'failed',
  'node.skipped': 'skipped',
};

export function tickKindToStatus(
  kind: TickKind | string | undefined,
  prior: GraphNodeStatus | undefined,
): GraphNodeStatus {
  return (kind !== undefined ? TICK_STATUS[kind] : undefined) ?? prior ?? 'pending';
}

/** A copy of the statuses with one entry changed. */
export function foldNodeTick(
  statuses: Readonly<Record<string, GraphNodeStatus>>,
  workerId: string,
  kind: TickKind | string | undefined,
): Record<string, GraphNodeStatus> {
  return { ...statuses, [workerId]: tickKindToStatus(kind, statuses[workerId]) };
}

export function nextPhase(phase: GraphPhase, incoming: GraphPhase | undefined): GraphPhase {
  return incoming ?? phase;
}
