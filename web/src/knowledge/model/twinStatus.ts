import type { KBRun, KBSystemSyncResult } from '../../api';

export function lastRunText(run: KBRun): string {
  return run.startedAt ? `last run ${run.runId} (${run.startedAt})` : `last run ${run.runId}`;
}

/** One system's chip after a multi-system sync. */
export function systemChipText(result: KBSystemSyncResult): string {
  const client = result.client ? ` (${result.client})` : '';
  const objects = result.state?.counts ? ` · ${result.state.counts.objects} obj` : '';
  return `${result.systemId}${client}${objects}`;
}
