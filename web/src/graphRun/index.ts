// Agent-graph runs of a chat turn.
export { foldNodeTick, initGraphTurnState, levels, nextPhase, tickKindToStatus } from './model/graphTurnState';
