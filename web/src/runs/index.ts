// Coding runs: the full-page run screen, the activity-log helpers the run views share and the
// phases that end a run.
export { CodingRunScreen, type CodingRunScreenProps } from './CodingRunScreen';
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
