// The transport inside the desktop shell, over the shell's updater calls.
import { REQUEST_TIMEOUT_MS, type UpdateHeaders, type UpdateTransport, type UpdaterLogger } from './types';
import { messageOf } from '../../api';

export interface FoundRelease {
  rid: number;
  version: string;
  body?: string | null;
}

export type DownloadEvent =
  | { event: 'Started'; data: { contentLength: number | null } }
  | { event: 'Progress'; data: { chunkLength: number } }
  | { event: 'Finished' };

/** The shell calls the transport needs; `desktop/` provides them. */
export interface ShellUpdaterCalls {
  prefGet(key: string): Promise<string | null>;
  prefSet(key: string, value: string): Promise<void>;
  prefDelete(key: string): Promise<void>;
  getUpdateToken(): Promise<string | null>;
  check(headers: UpdateHeaders, timeout: number): Promise<FoundRelease | null>;
  downloadAndInstall(rid: number, headers: UpdateHeaders, onEvent: (event: DownloadEvent) => void): Promise<void>;
  closeResource(rid: number): Promise<void>;
  relaunch(): Promise<void>;
}

const ENABLED_KEY = 'update-enabled';
const TOKEN_KEY = 'update-token';

// Some release hosts answer package metadata instead of the package without it.
function withAccept(headers: UpdateHeaders): UpdateHeaders {
  return { Accept: 'application/octet-stream', ...headers };
}

export function shellTransport(shell: ShellUpdaterCalls, log: UpdaterLogger): UpdateTransport {
  const find = (headers: UpdateHeaders) => shell.check(withAccept(headers), REQUEST_TIMEOUT_MS);
  const drop = (rid: number) => void shell.closeResource(rid).catch(() => {});
  return {
    background: true,
    getEnabled: () =>
      shell
        .prefGet(ENABLED_KEY)
        .then((v) => v !== 'false')
        .catch(() => true),
    setEnabled: (enabled) => shell.prefSet(ENABLED_KEY, String(enabled)),
    getToken: () =>
      shell
        .getUpdateToken()
        .then((token) => token ?? '')
        .catch((failure: unknown) => {
          log.warn('update token read threw', { op: 'get_token', resolved: '', err: messageOf(failure, '') });
          return '';
        }),
    hasToken: () =>
      shell
        .prefGet(TOKEN_KEY)
        .then((token) => typeof token === 'string' && token !== '')
        .catch((failure: unknown) => {
          log.warn('update hasToken read threw', { op: 'has_token', resolved: false, err: messageOf(failure, '') });
          return false;
        }),
    setToken: (token) => shell.prefSet(TOKEN_KEY, token),
    clearToken: () => shell.prefDelete(TOKEN_KEY),
    check: async (headers) => {
      const found = await find(headers);
      if (!found) return null;
      drop(found.rid);
      return { version: found.version, notes: found.body ?? '' };
    },
    downloadAndInstall: async (onProgress, headers) => {
      const found = await find(headers);
      if (!found) throw new Error('no update available');
      let total = 0;
      let received = 0;
      await shell.downloadAndInstall(found.rid, withAccept(headers), (event) => {
        if (event.event === 'Started') total = event.data.contentLength ?? 0;
        else if (event.event === 'Progress') received += event.data.chunkLength;
        else return;
        if (total > 0) onProgress(Math.min(1, received / total));
      });
    },
    relaunch: () => shell.relaunch(),
  };
}
