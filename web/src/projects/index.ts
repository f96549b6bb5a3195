// The Build-mode projects area: the picker, brief and spec panels the chat's Build pane mounts;
// the Projects view is in views.ts.
export { chatLinkKey, ProjectPicker, type ProjectPickerClient } from './ProjectPicker';
export { BriefPanel, type BriefPanelClient } from './BriefPanel';
export { SpecPanel, type SpecPanelClient } from './SpecPanel';
