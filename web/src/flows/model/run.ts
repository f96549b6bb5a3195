import { type FlowRunResult, type FlowRunSummary, type FlowWireDef, messageOf } from '../../api';

export type RunResultIcon = 'error' | 'check' | 'info';

export function runFailed(result: FlowRunResult): boolean {
  return !result.delivered && result.status.toLowerCase().includes('fail');
}

export function runResultIcon(result: FlowRunResult): RunResultIcon {
  if (runFailed(result)) return 'error';
  return result.delivered ? 'check' : 'info';
}

/** Only a published flow's table has the column, and only when some run says why it was held back. */
export function showsSuppressedColumn(history: readonly FlowRunSummary[], published: boolean): boolean {
  return published && history.some((run) => Boolean(run.suppressedReason));
}

/** The cron of the flow's schedule trigger, when it has one. */
export function triggerCron(flow: FlowWireDef): string | undefined {
  const trigger = (flow.nodes ?? []).find((node) => node.kind === 'schedule-trigger');
  const cron = trigger?.config?.cron;
  return typeof cron === 'string' && cron !== '' ? cron : undefined;
}

/** The failure text of a request: its message, or the value itself. */
export function failureText(err: unknown): string {
  return messageOf(err);
}
