// Stand-ins for the hooks and helpers of areas that are not built yet. Each keeps the
// signature the frame relies on; replace them one by one as their areas land.
import type { Client, DebugClient, LogEntry } from '../api';

export type UpdateStatus =
  'idle' | 'checking' | 'up-to-date' | 'available' | 'downloading' | 'installing' | 'ready-to-restart' | 'error';

export interface UseUpdaterResult {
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
  setEnabled(enabled: boolean): void;
  setToken(token: string): Promise<void>;
  clearToken(): Promise<void>;
  checkNow(): void;
  update(): void;
  restart(): void;
}

const IDLE_UPDATER: UseUpdaterResult = {
  status: 'idle',
  version: '',
  notes: '',
  downloadProgress: 0,
  error: null,
  available: false,
  enabled: true,
  enabledLoaded: true,
  tokenSet: false,
  errorCount: 0,
  setEnabled: () => {},
  setToken: async () => {},
  clearToken: async () => {},
  checkNow: () => {},
  update: () => {},
  restart: () => {},
};

/** The self-updater; until it lands the machine stays idle. */
export function useUpdater(): UseUpdaterResult {
  return IDLE_UPDATER;
}

export interface DebugLoggerHandle {
  stop(): void;
  readonly buffer: readonly LogEntry[];
  subscribe(onEntry: (entry: LogEntry) => void): () => void;
}

/** Console capture; until it lands nothing is captured. */
export function initDebugLogger(_client: DebugClient): DebugLoggerHandle {
  return { stop: () => {}, buffer: [], subscribe: () => () => {} };
}

/** The recent warning entries of the engine's log stream; until it lands, none. */
export function useRecentWarnings(_client: Client, _max = 6): LogEntry[] {
  return [];
}
