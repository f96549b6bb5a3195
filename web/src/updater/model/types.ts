// The self-updater's state and the seam to whatever checks, downloads and relaunches.

export type UpdateStatus =
  'idle' | 'checking' | 'up-to-date' | 'available' | 'downloading' | 'installing' | 'ready-to-restart' | 'error';

/** The states in which the update banner has something to show. */
export const BANNER_STATUSES: ReadonlySet<UpdateStatus> = new Set<UpdateStatus>([
  'available',
  'downloading',
  'installing',
  'ready-to-restart',
  'error',
]);

export interface UpdateInfo {
  version: string;
  notes?: string;
}

export type UpdateHeaders = Record<string, string>;

export interface UpdateTransport {
  /** Demo and real transports check in the background; the no-op one never does. */
  readonly background: boolean;
  getEnabled(): Promise<boolean>;
  setEnabled(enabled: boolean): Promise<void>;
  getToken(): Promise<string>;
  hasToken(): Promise<boolean>;
  setToken(token: string): Promise<void>;
  clearToken(): Promise<void>;
  check(headers: UpdateHeaders): Promise<UpdateInfo | null>;
  downloadAndInstall(onProgress: (fraction: number) => void, headers: UpdateHeaders): Promise<void>;
  relaunch(): Promise<void>;
}

/** The demo's transport, loaded on its first use; the page hands it in with the demo engine. */
export type DemoUpdates = () => Promise<UpdateTransport>;

export interface UpdaterState {
  status: UpdateStatus;
  version: string;
  notes: string;
  downloadProgress: number;
  error: string | null;
  available: boolean;
  enabled: boolean;
  enabledLoaded: boolean;
  tokenSet: boolean;
  errorCount: number;
  /** False once the shell answered that this build has no release channel. */
  configured: boolean;
}

export const INITIAL_UPDATER_STATE: UpdaterState = {
  status: 'idle',
  version: '',
  notes: '',
  downloadProgress: 0,
  error: null,
  available: false,
  enabled: true,
  enabledLoaded: false,
  tokenSet: false,
  errorCount: 0,
  configured: true,
};

export interface UpdaterOperations {
  setEnabled(enabled: boolean): void;
  setToken(token: string): Promise<void>;
  clearToken(): Promise<void>;
  checkNow(): void;
  update(): void;
  restart(): void;
}

export type UseUpdaterResult = UpdaterState & UpdaterOperations;

/** The shell's answer in a build without a release channel. */
export const NOT_CONFIGURED = 'updates are not configured in this build';

export const BACKGROUND_INTERVAL_MS = 21_600_000;
export const REQUEST_TIMEOUT_MS = 30_000;
export const BACKOFF_START_MS = 60_000;
export const BACKOFF_CAP_MS = 300_000;
export const BANNER_ERROR_HIDE_MS = 5_000;
export const BANNER_REPEATED_ERROR_HIDE_MS = 30_000;

export type LogLevel = 'info' | 'warn' | 'error' | 'debug';
export type LogAttributes = Record<string, string | number | boolean>;
export type UpdaterLogger = Record<LogLevel, (message: string, attributes?: LogAttributes) => void>;
