// The shell's update preferences, updater facility, relaunch and log facility.
import { invokeShell, listenShellEvent } from './shellBridge';

export interface ShellRelease {
  rid: number;
  version: string;
  currentVersion?: string;
  date?: string | null;
  body?: string | null;
}

export type ShellDownloadEvent =
  | { event: 'Started'; data: { contentLength: number | null } }
  | { event: 'Progress'; data: { chunkLength: number } }
  | { event: 'Finished' };

const asText = (value: unknown): string | null => (typeof value === 'string' ? value : null);

let downloadSerial = 0;

export const shellUpdater = {
  prefGet: (key: string) => invokeShell('update_pref_get', { key }).then(asText),
  prefSet: (key: string, value: string) => invokeShell('update_pref_set', { key, value }).then(() => {}),
  prefDelete: (key: string) => invokeShell('update_pref_delete', { key }).then(() => {}),
  getUpdateToken: () => invokeShell('get_update_token').then(asText),
  check: (headers: Record<string, string>, timeout: number) =>
    invokeShell('plugin:updater|check', { headers, timeout }).then((found) =>
      found && typeof found === 'object' ? (found as ShellRelease) : null,
    ),
  closeResource: (rid: number) => invokeShell('plugin:resources|close', { rid }).then(() => {}),
  relaunch: () => invokeShell('plugin:process|restart').then(() => {}),

  /** Listens to a fresh progress event before asking the shell to install, and stops afterwards. */
  async downloadAndInstall(
    rid: number,
    headers: Record<string, string>,
    onEvent: (event: ShellDownloadEvent) => void,
  ): Promise<void> {
    downloadSerial += 1;
    const eventName = `updater-download-${downloadSerial}`;
    const unlisten = await listenShellEvent(eventName, (record) => {
      const payload = (record as { payload?: unknown } | null)?.payload;
      if (payload && typeof payload === 'object') onEvent(payload as ShellDownloadEvent);
    });
    try {
      await invokeShell('plugin:updater|download_and_install', { rid, headers, onEvent: eventName });
    } finally {
      unlisten();
    }
  },
};

export type ShellLogLevel = 'info' | 'warn' | 'error' | 'debug';

/** Writes one line to the shell's log file. */
export function shellLog(level: ShellLogLevel, message: string): Promise<void> {
  return invokeShell('plugin:log|log', { level, message }).then(() => {});
}
