// The SAP area's views, loaded on first use: the login wizard and the settings view's SAP panels.
export { SAPSystemLogin, type SAPSystemLoginProps } from './wizard/SAPSystemLogin';
export { SAP_SETTINGS_PANELS } from './connections/settingsPanels';
export { SAPConnectionsPanel } from './connections/SAPConnectionsPanel';
export { CloudConnectionFields, type CloudConnectionFieldsProps } from './connections/CloudConnectionFields';
export { ToolServerGroups } from './toolServer/ToolServerGroups';
