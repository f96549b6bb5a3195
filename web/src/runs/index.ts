// Coding and build runs: the top bar's run indicator, the frame's run state, the activity-log
// helpers the run views share and the phases that end a run; the run screen, the Build view and
// the run-log drawer are in views.ts.
export { TerminalButton } from './TerminalButton';
export { useRunsOverview, type RunsOverview } from './useRunsOverview';
