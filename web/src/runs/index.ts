// Coding and build runs: the full-page run screen, the Build view with its start card, the
// run-log drawer with the top bar's run indicator, the frame's run state, the activity-log helpers
// the run views share and the phases that end a run.
export { BuildPanel, type BuildPanelProps } from './BuildPanel';
export { BuildView, type BuildViewProps } from './BuildView';
export { CodingRunScreen, type CodingRunScreenProps } from './CodingRunScreen';
export { RunLogDrawer, type RunLogDrawerProps } from './RunLogDrawer';
export { TerminalButton, type TerminalButtonProps } from './TerminalButton';
export { useRunsOverview, type RunsOverview } from './useRunsOverview';
export type { CodingRunScreenClient } from './useCodingRun';
export {
  CODING_RUN_TERMINAL,
  SEVERITY_ICON,
  impactSeverity,
  isTerminalPhase,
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
