// What this area puts into the settings view: the SAP Connections section and the tool-server
// groups of the Developer section.
import type { SettingsPanels } from '../../settings/views';
import { ToolServerGroups } from '../toolServer/ToolServerGroups';
import { SAPConnectionsPanel } from './SAPConnectionsPanel';

export const SAP_SETTINGS_PANELS: SettingsPanels = {
  sections: { sap: SAPConnectionsPanel },
  developerGroups: ToolServerGroups,
};
