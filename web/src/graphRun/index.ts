// Agent-graph runs of a chat turn: the state folded from the run's events, its colours and
// labels; the inline strip with its lazily loaded canvas is in views.ts.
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
  graphAnnouncement,
  PHASE_CHIPS,
  phaseChipState,
  roleColor,
  statusColor,
  type PhaseChipState,
} from './model/graphLook';
