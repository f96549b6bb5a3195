// The SAP area's views, loaded on first use: the login wizard, the settings view's SAP panels and
// the text-file download the login log and other areas' reports use.
export { SAPSystemLogin, type SAPSystemLoginProps } from './wizard/SAPSystemLogin';
export { SAP_SETTINGS_PANELS } from './connections/settingsPanels';
export { SAPConnectionsPanel } from './connections/SAPConnectionsPanel';
export { CloudConnectionFields, type CloudConnectionFieldsProps } from './connections/CloudConnectionFields';
export { ToolServerGroups } from './toolServer/ToolServerGroups';
export { downloadTextFile } from './loginLog/downloadTextFile';
