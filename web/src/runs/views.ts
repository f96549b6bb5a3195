// The runs area's views and drawer, loaded on first use: the Build view, the coding-run screen
// and the run-log drawer.
export { BuildPanel, type BuildPanelProps } from './BuildPanel';
export { BuildView, type BuildViewProps } from './BuildView';
export { CodingRunScreen, type CodingRunScreenProps } from './CodingRunScreen';
export { RunLogDrawer, type RunLogDrawerProps } from './RunLogDrawer';
