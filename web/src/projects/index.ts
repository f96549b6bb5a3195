// The Build-mode projects area: the picker, brief and spec panels the chat's Build pane mounts;
// the Projects view is in views.ts.
export { ProjectPicker, type ProjectPickerClient, type ProjectPickerProps } from './ProjectPicker';
export { BriefPanel, type BriefPanelClient, type BriefPanelProps } from './BriefPanel';
export { SpecPanel, type SpecPanelClient, type SpecPanelProps } from './SpecPanel';
