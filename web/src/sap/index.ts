// The SAP connections area: the login wizard, the connect-progress overlay and the login log.
import './sap.css';

export { SAPSystemLogin, type SAPSystemLoginProps } from './wizard/SAPSystemLogin';
export {
  ConnectionProgressProvider,
  useConnectionProgress,
  useOptionalConnectionProgress,
  type ConnectionProgressController,
  type ConnectionProgressProviderProps,
} from './progress/ConnectionProgressProvider';
export { LoginLogDownloadButton, type LoginLogDownloadButtonProps } from './loginLog/LoginLogDownloadButton';
export { downloadTextFile } from './loginLog/downloadTextFile';
export { formatLoginLogText, loginLogFileName } from './model/loginLog';
export {
  BACKGROUND_ESCAPE_MS,
  MAX_STEPS,
  newConnectRunID,
  type ConnectStep,
  type ConnectStepStatus,
  type EndRun,
} from './model/progressRun';
export { deriveADTURL, splitDerivedURL, systemKey } from './model/adtUrl';
export {
  AUTH_METHODS,
  BLANK_DRAFT,
  type AuthMethod,
  type ConnectionType,
  type SettingsDraft,
  type Step,
} from './model/draft';
export { SAP_SETTINGS_PANELS } from './connections/settingsPanels';
export { SAPConnectionsPanel } from './connections/SAPConnectionsPanel';
export { CloudConnectionFields, type CloudConnectionFieldsProps } from './connections/CloudConnectionFields';
export { ToolServerGroups } from './toolServer/ToolServerGroups';
export {
  SAP_CONNECT_CLOUD_BROWSER_GUIDANCE,
  SAP_CONNECT_TRANSPORT_GUIDANCE,
  SAP_PAGE_SIZE,
  deriveURLFromEndpoint,
  emptySAPDraft,
  loadDraftFrom,
  mergeDiscoveredSystems,
  newSystemID,
  normalizeActiveSystem,
  normalizeSAPDraft,
  preparedSAPSystem,
  systemFromSummary,
  systemImportKey,
} from './model/systems';
export { parseServiceKeyPreview, type ServiceKeyPreview } from './model/serviceKey';
export { SAP_SLC_DEFAULT_TOKEN_LABEL, isSAPSLCModulePath } from './model/smartCard';
