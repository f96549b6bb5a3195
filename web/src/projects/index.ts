// The Build-mode projects area: the Projects view, and the picker, brief and spec panels the
// chat's Build pane mounts.
export { ProjectsView, type ProjectsViewClient } from './ProjectsView';
export { ProjectPicker, type ProjectPickerClient, type ProjectPickerProps } from './ProjectPicker';
export { BriefPanel, type BriefPanelClient, type BriefPanelProps } from './BriefPanel';
export { SpecPanel, type SpecPanelClient, type SpecPanelProps } from './SpecPanel';
