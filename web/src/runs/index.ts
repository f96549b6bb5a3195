// Coding runs: the activity-log helpers the run views share and the phases that end a run.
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
