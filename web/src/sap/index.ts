// The SAP connections area: the connect-progress overlay and the login log; the login wizard and
// the settings panels are in views.ts.
import './sap.css';

export {
  ConnectionProgressProvider,
  progressOverlayArea,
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
