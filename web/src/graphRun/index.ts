// Agent-graph runs of a chat turn: the state folded from the run's events, its colours and
// labels, and the inline strip with its lazily loaded canvas.
export {
  CANVAS_MARGIN,
  foldNodeTick,
  initGraphTurnState,
  LANE_SPACING,
  LEVEL_SPACING,
  levels,
  nextPhase,
  tickKindToStatus,
} from './model/graphTurnState';
export {
  findWorker,
  graphAnnouncement,
  PHASE_CHIPS,
  phaseChipState,
  roleColor,
  statusColor,
  type PhaseChipState,
} from './model/graphLook';
export { ChatGraphRunView } from './ChatGraphRunView';
export { GraphRunStrip, type GraphRunViewProps } from './GraphRunStrip';
