// What a coding-run handoff answered. A handoff that the readiness rules block comes back like
// a success, so only a run id tells a created run: a healthy spec-first run parked at its first
// gate reports status "blocked" too.
import type { BuildRunView, CodingHandoffMode, CodingRunView } from '../../api';

export type HandoffOutcome =
  | { kind: 'created'; run: CodingRunView & { runId: string }; line: string }
  | { kind: 'blocked'; rules: string[]; overridable: boolean }
  | { kind: 'none' };

export function handoffOutcome(view: CodingRunView, mode: CodingHandoffMode): HandoffOutcome {
  const { runId } = view;
  if (runId) {
    return { kind: 'created', run: { ...view, runId }, line: `Coding run ${runId} created — phase ${view.phase}.` };
  }
  const rules = view.readiness?.blocking ?? [];
  if (rules.length === 0) return { kind: 'none' };
  // Only the spec-first gate may be overridden; applying to a system never is.
  return { kind: 'blocked', rules, overridable: mode === 'spec-first' };
}

/** The line for a launched build run, or null when the answer names no run. */
export function buildLaunchLine(view: BuildRunView): string | null {
  return view.runId ? `Build run ${view.runId} started — phase ${view.phase}.` : null;
}
