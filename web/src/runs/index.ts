// Coding and build runs: the top bar's run indicator, the frame's run state, the activity-log
// helpers the run views share and the phases that end a run; the run screen, the Build view and
// the run-log drawer are in views.ts.
export { TerminalButton, type TerminalButtonProps } from './TerminalButton';
export { useRunsOverview, type RunsOverview } from './useRunsOverview';
export type { CodingRunScreenClient } from './useCodingRun';
export { CODING_RUN_TERMINAL, isTerminalPhase } from './model/phases';
export {
  SEVERITY_ICON,
  impactSeverity,
  labelForKind,
  logRow,
  renderDetail,
  severityForKind,
  shortTime,
  type LogEventLike,
  type LogRow,
  type LogSeverity,
} from './model/log';
export { STEPPER_NEIGHBORS, TIMELINE_PHASES } from './model/timeline';
