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
