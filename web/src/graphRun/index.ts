// Agent-graph runs of a chat turn: the state folded from the run's events, its colours and
// labels; the inline strip with its lazily loaded canvas is in views.ts.
export { foldNodeTick, initGraphTurnState, nextPhase } from './model/graphTurnState';
