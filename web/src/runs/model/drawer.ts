// The run-log drawer's rules: which runs count as in flight, what each run's menu offers, what the
// bulk clears take, how the top-bar button reads and when the console stays pinned to its foot.
import type { CodingRunSummary } from '../../api';
import { isTerminalPhase } from './phases';

/** Phases parked at a person's decision; only the full screen can answer them. */
export const GATE: ReadonlySet<string> = new Set([
  'awaiting-plan-approval',
  'awaiting-change-approval',
  'awaiting-verify-approval',
]);
/** Taken by "Clear completed". */
export const COMPLETED: ReadonlySet<string> = new Set(['completed', 'stale']);
/** Taken by "Clear failed". */
export const FAILED: ReadonlySet<string> = new Set(['failed', 'cancelled']);

/** Within this distance from the foot the console keeps following new rows. */
export const STICK_PX = 24;
export const SHORT_ID_LENGTH = 14;

export const isRunInFlight = (run: CodingRunSummary): boolean => !isTerminalPhase(run.phase);

/** A list answer that is not a list counts as no runs. */
export const runList = (value: unknown): CodingRunSummary[] => (Array.isArray(value) ? value : []);

export function shouldStick(scrollTop: number, scrollHeight: number, clientHeight: number): boolean {
  return scrollHeight <= clientHeight || scrollHeight - scrollTop - clientHeight < STICK_PX;
}

/** The given run, else the newest run in flight, else the newest run, else none. */
export function drawerRunFor(runs: readonly CodingRunSummary[], runId?: string): string | null {
  if (runId) return runId;
  return (runs.find(isRunInFlight) ?? runs[0])?.runId ?? null;
}

export function terminalButtonLabel(runs: unknown): { label: string; inFlight: number } {
  const listed = runList(runs);
  const inFlight = listed.filter(isRunInFlight).length;
  if (inFlight > 0) return { label: `${inFlight} run${inFlight === 1 ? '' : 's'} in progress — open logs`, inFlight };
  return { label: listed.length > 0 ? 'Open run logs' : 'No runs', inFlight };
}

export type RunAction = 'review' | 'stop' | 'force-stop' | 'restart' | 'delete';

export const RUN_ACTION_LABELS: Readonly<Record<RunAction, string>> = {
  review: 'Review & approve',
  stop: 'Stop',
  'force-stop': 'Force stop',
  restart: 'Restart',
  delete: 'Delete',
};

/** A row's menu, in order; stopping cannot answer a gate, so gates send the user to review. */
export function runMenu(phase: string): RunAction[] {
  const terminal = isTerminalPhase(phase);
  return [
    ...(GATE.has(phase) ? (['review'] as const) : []),
    ...(terminal ? (['restart'] as const) : (['stop', 'force-stop'] as const)),
    'delete',
  ];
}

/** The listed runs a bulk clear takes, in list order. */
export const runsIn = (runs: readonly CodingRunSummary[], phases: ReadonlySet<string>): string[] =>
  runs.filter((run) => phases.has(run.phase)).map((run) => run.runId);

export const deleteTitle = (count: number): string => (count === 1 ? 'Delete run?' : `Delete ${count} runs?`);

/** The coding runs' controls on their way (the run screen's and the drawer's), by run id. */
export const CODING_RUN_CONTROLS = 'coding-run:control';
