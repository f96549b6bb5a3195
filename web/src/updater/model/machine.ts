// The self-update state machine, free of React: the hook only subscribes to its snapshots.
import { failureName } from './errors';
import {
  BACKGROUND_INTERVAL_MS,
  INITIAL_UPDATER_STATE,
  BACKOFF_CAP_MS,
  BACKOFF_START_MS,
  NOT_CONFIGURED,
  type UpdateHeaders,
  type UpdateTransport,
  type UpdaterLogger,
  type UpdaterOperations,
  type UpdaterState,
} from './types';
import { messageOf } from '../../api';

export interface Timers {
  setTimeout(run: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
}

const WINDOW_TIMERS: Timers = {
  setTimeout: (run, ms) => globalThis.setTimeout(run, ms),
  clearTimeout: (handle) => globalThis.clearTimeout(handle as ReturnType<typeof setTimeout>),
};

/** Delay before the next background check after the last outcome. */
export function nextCheckDelay(errorCount: number): number {
  if (errorCount === 0) return BACKGROUND_INTERVAL_MS;
  return Math.min(BACKOFF_START_MS * 2 ** (errorCount - 1), BACKOFF_CAP_MS);
}

/** 0 below a quarter, then 1..4 at each quarter reached: at most five progress lines. */
function milestone(fraction: number): number {
  return Math.min(4, Math.floor(fraction * 4));
}

export class UpdaterMachine implements UpdaterOperations {
  private state: UpdaterState = INITIAL_UPDATER_STATE;
  private readonly listeners = new Set<() => void>();
  private checking = false;
  private downloading = false;
  private disposed = false;
  private timer: unknown = null;

  constructor(
    private readonly transport: UpdateTransport,
    private readonly log: UpdaterLogger,
    private readonly timers: Timers = WINDOW_TIMERS,
  ) {}

  snapshot = (): UpdaterState => this.state;

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  /** Loads the preferences once; the background schedule waits for them. */
  start(): void {
    void this.loadPrefs();
  }

  dispose(): void {
    this.disposed = true;
    this.cancelTick();
    this.listeners.clear();
  }

  setEnabled = (enabled: boolean): void => {
    this.set({ enabled });
    this.transport.setEnabled(enabled).catch(() => {});
    if (!enabled) this.cancelTick();
    else if (this.scheduleActive()) this.tick();
  };

  setToken = async (token: string): Promise<void> => {
    const trimmed = token.trim();
    if (trimmed === '') return;
    try {
      await this.transport.setToken(trimmed);
    } catch (failure) {
      if (this.disposed) return;
      this.log.error('update token save failed', {
        op: 'set_token',
        tokenLen: trimmed.length,
        err: messageOf(failure, ''),
      });
      throw failure;
    }
    if (this.disposed) return;
    this.log.info('update token saved', { op: 'set_token', tokenLen: trimmed.length });
    this.set({ tokenSet: true });
  };

  clearToken = async (): Promise<void> => {
    await this.transport.clearToken();
    if (this.disposed) return;
    this.set({ tokenSet: false });
    this.log.info('update token cleared', { op: 'clear_token' });
  };

  checkNow = (): void => {
    void this.check();
  };

  update = (): void => {
    void this.download();
  };

  restart = (): void => {
    this.transport.relaunch().catch((failure: unknown) => {
      if (this.disposed) return;
      this.set({ error: messageOf(failure, 'restart failed') });
    });
  };

  private set(patch: Partial<UpdaterState>): void {
    const next = { ...this.state, ...patch };
    next.available = next.status === 'available';
    this.state = next;
    for (const listener of this.listeners) listener();
  }

  private async loadPrefs(): Promise<void> {
    try {
      const [enabled, tokenSet] = await Promise.all([this.transport.getEnabled(), this.transport.hasToken()]);
      if (this.disposed) return;
      this.log.info('update prefs loaded', { op: 'load_prefs', enabled, tokenSet });
      this.set({ enabled, tokenSet, enabledLoaded: true });
    } catch (failure) {
      if (this.disposed) return;
      this.log.warn('update prefs load threw', {
        op: 'load_prefs',
        enabled: true,
        tokenSet: false,
        err: messageOf(failure, ''),
      });
      this.set({ enabledLoaded: true });
    }
    if (this.scheduleActive()) this.tick();
  }

  private scheduleActive(): boolean {
    const { enabledLoaded, enabled, configured } = this.state;
    return !this.disposed && this.transport.background && enabledLoaded && enabled && configured;
  }

  private cancelTick(): void {
    if (this.timer !== null) this.timers.clearTimeout(this.timer);
    this.timer = null;
  }

  private arm(): void {
    this.cancelTick();
    if (!this.scheduleActive()) return;
    const nextDelayMs = nextCheckDelay(this.state.errorCount);
    this.log.info('update tick scheduled', { op: 'tick', nextDelayMs, errorCount: this.state.errorCount });
    this.timer = this.timers.setTimeout(() => this.tick(), nextDelayMs);
  }

  private tick(): void {
    this.timer = null;
    // A finished update would turn back into "available".
    if (this.state.status === 'ready-to-restart') return;
    if (this.checking || this.downloading) {
      this.arm();
      return;
    }
    void this.check();
  }

  private async resolveHeaders(): Promise<UpdateHeaders> {
    const token = await this.transport.getToken();
    const attached = token !== '';
    this.log.info('update auth header resolved', {
      op: 'auth_headers',
      header: attached ? 'attached' : 'none',
      tokenSet: this.state.tokenSet,
    });
    return attached ? { Authorization: `Bearer ${token}` } : {};
  }

  private async check(): Promise<void> {
    // Without a release channel there is nothing to check, now or later.
    if (this.checking || this.downloading || !this.state.configured) return;
    this.checking = true;
    this.set({ status: 'checking', error: null });
    this.log.info('update check begin', { op: 'check' });
    let header = false;
    try {
      const headers = await this.resolveHeaders();
      header = 'Authorization' in headers;
      const found = await this.transport.check(headers);
      if (this.disposed) return;
      if (found) {
        this.set({ status: 'available', version: found.version, notes: found.notes ?? '', errorCount: 0 });
        this.log.info('update check ok — update available', {
          op: 'check',
          status: 'available',
          version: found.version,
        });
      } else {
        this.set({ status: 'up-to-date', errorCount: 0 });
        this.log.info('update check ok — up to date', { op: 'check', status: 'up-to-date' });
      }
    } catch (failure) {
      if (this.disposed) return;
      const message = messageOf(failure, 'update check failed');
      if (message === NOT_CONFIGURED) {
        this.set({ status: 'idle', configured: false });
        this.log.info('update check skipped — updates not configured', { op: 'check', status: 'not-configured' });
        return;
      }
      const errorCount = this.state.errorCount + 1;
      this.set({ status: 'error', error: message, errorCount });
      this.log.error('update check failed', {
        op: 'check',
        err: message,
        errName: failureName(failure),
        tokenSet: this.state.tokenSet,
        header,
        errorCount,
      });
    } finally {
      this.checking = false;
    }
    this.arm();
  }

  private async download(): Promise<void> {
    if (this.downloading) return;
    this.downloading = true;
    this.set({ status: 'downloading', error: null, downloadProgress: 0 });
    this.log.info('update download begin', { op: 'download' });
    let logged = -1;
    const onProgress = (fraction: number) => {
      if (this.disposed) return;
      this.set({ downloadProgress: fraction });
      const reached = milestone(fraction);
      if (reached > logged) {
        logged = reached;
        this.log.info('update download progress', { op: 'download', ratio: fraction.toFixed(2) });
      }
    };
    try {
      const headers = await this.resolveHeaders();
      await this.transport.downloadAndInstall(onProgress, headers);
      if (this.disposed) return;
      this.set({ status: 'ready-to-restart' });
      this.log.info('update download ok', { op: 'download', status: 'ready-to-restart' });
    } catch (failure) {
      if (this.disposed) return;
      const message = messageOf(failure, 'update failed');
      this.set({ status: 'error', error: message });
      this.log.error('update download failed', { op: 'download', err: message, errName: failureName(failure) });
    } finally {
      this.downloading = false;
    }
  }
}
