import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { UpdaterMachine } from './machine';
import { formatLogLine } from './logLine';
import { noopTransport } from './transports';
import type { LogAttributes, LogLevel, UpdateInfo, UpdateTransport } from './types';
import { deferred } from '../../testing/deferred';

function setup(overrides: Partial<UpdateTransport> = {}) {
  const lines: string[] = [];
  const write = (level: LogLevel) => (message: string, attributes?: LogAttributes) =>
    lines.push(formatLogLine(message, level, attributes));
  const transport: UpdateTransport = {
    ...noopTransport(),
    background: true,
    check: vi.fn(async () => null),
    ...overrides,
  };
  const machine = new UpdaterMachine(transport, {
    info: write('info'),
    warn: write('warn'),
    error: write('error'),
    debug: write('debug'),
  });
  const delays = () =>
    lines.filter((l) => l.startsWith('update tick scheduled')).map((l) => Number(/nextDelayMs=(\d+)/.exec(l)?.[1]));
  return { machine, transport, lines, delays };
}

const flush = () => vi.advanceTimersByTimeAsync(0);

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('the background schedule', () => {
  it('backs off 1, 2, 4 minutes after failures and returns to 6 hours after a success', async () => {
    let failures = 3;
    const { machine, delays, lines } = setup({
      check: async () => {
        if (failures-- > 0) throw 'update check failed: HTTP 503';
        return null;
      },
    });
    machine.start();
    await flush();
    expect(machine.snapshot().errorCount).toBe(1);
    await vi.advanceTimersByTimeAsync(60_000 + 120_000);
    expect(machine.snapshot().errorCount).toBe(3);
    await vi.advanceTimersByTimeAsync(240_000);
    expect(machine.snapshot()).toMatchObject({ status: 'up-to-date', errorCount: 0 });
    expect(delays()).toEqual([60_000, 120_000, 240_000, 21_600_000]);
    expect(lines).toContain(
      'update check failed component=updater level=error op=check err="update check failed: HTTP 503" errName=Error tokenSet=false header=false errorCount=1',
    );
    expect(lines).toContain(
      'update tick scheduled component=updater level=info op=tick nextDelayMs=60000 errorCount=1',
    );
  });

  it('caps the delay at 5 minutes from the fourth failure on', async () => {
    const { machine, delays } = setup({ check: async () => Promise.reject(new Error('offline')) });
    machine.start();
    await flush();
    await vi.advanceTimersByTimeAsync(60_000 + 120_000 + 240_000 + 3 * 300_000);
    expect(delays()).toEqual([60_000, 120_000, 240_000, 300_000, 300_000, 300_000, 300_000]);
    expect(machine.snapshot().errorCount).toBe(7);
  });

  it('honours a stored "off" from the start, and the hand check still works', async () => {
    const check = vi.fn(async (): Promise<UpdateInfo | null> => ({ version: '1.2.0' }));
    const { machine } = setup({ getEnabled: async () => false, check });
    machine.start();
    await vi.advanceTimersByTimeAsync(22_000_000);
    expect(check).not.toHaveBeenCalled();
    expect(machine.snapshot()).toMatchObject({ enabled: false, enabledLoaded: true, status: 'idle' });
    machine.checkNow();
    await flush();
    expect(machine.snapshot()).toMatchObject({ status: 'available', version: '1.2.0', available: true });
  });

  it('turning off cancels the tick, turning on checks at once', async () => {
    const check = vi.fn(async () => null);
    const { machine } = setup({ check });
    machine.start();
    await flush();
    machine.setEnabled(false);
    await vi.advanceTimersByTimeAsync(22_000_000);
    expect(check).toHaveBeenCalledTimes(1);
    machine.setEnabled(true);
    await flush();
    expect(check).toHaveBeenCalledTimes(2);
  });

  it('never checks in the background with the no-op transport', async () => {
    const { machine, transport } = setup({ background: false });
    machine.start();
    await vi.advanceTimersByTimeAsync(22_000_000);
    expect(transport.check).not.toHaveBeenCalled();
  });

  it('does not tick while ready to restart', async () => {
    const check = vi.fn(async () => ({ version: '1.2.0' }));
    const { machine } = setup({ check });
    machine.start();
    await flush();
    machine.update();
    await flush();
    expect(machine.snapshot().status).toBe('ready-to-restart');
    await vi.advanceTimersByTimeAsync(2 * 21_600_000);
    expect(check).toHaveBeenCalledTimes(1);
    expect(machine.snapshot().status).toBe('ready-to-restart');
  });

  it('re-arms a tick skipped by a running download with the last delay', async () => {
    const download = deferred<void>();
    const check = vi.fn(async () => ({ version: '1.2.0' }));
    const { machine, delays } = setup({ check, downloadAndInstall: () => download.promise });
    machine.start();
    await flush();
    machine.update();
    await vi.advanceTimersByTimeAsync(21_600_000);
    expect(check).toHaveBeenCalledTimes(1);
    expect(delays()).toEqual([21_600_000, 21_600_000]);
    expect(machine.snapshot().status).toBe('downloading');
  });
});

describe('a build without a release channel', () => {
  it('goes quiet after the first check: no error, no retries, no later checks', async () => {
    const check = vi.fn(async (): Promise<UpdateInfo | null> =>
      Promise.reject('updates are not configured in this build'),
    );
    const { machine, lines, delays } = setup({ check });
    machine.start();
    await flush();
    expect(machine.snapshot()).toMatchObject({ status: 'idle', configured: false, error: null, errorCount: 0 });
    await vi.advanceTimersByTimeAsync(2 * 21_600_000);
    machine.checkNow();
    machine.setEnabled(false);
    machine.setEnabled(true);
    await flush();
    expect(check).toHaveBeenCalledTimes(1);
    expect(delays()).toEqual([]);
    expect(lines).toContain(
      'update check skipped — updates not configured component=updater level=info op=check status=not-configured',
    );
    expect(lines.some((line) => line.startsWith('update check failed'))).toBe(false);
  });
});

describe('checks and downloads', () => {
  it('ignores a check or a second update while a download is under way', async () => {
    const download = deferred<void>();
    const downloadAndInstall = vi.fn(() => download.promise);
    const check = vi.fn(async () => ({ version: '1.2.0' }));
    const { machine } = setup({ check, downloadAndInstall, background: false });
    machine.checkNow();
    await flush();
    machine.update();
    await flush();
    machine.checkNow();
    machine.update();
    await flush();
    expect(check).toHaveBeenCalledTimes(1);
    expect(downloadAndInstall).toHaveBeenCalledTimes(1);
    expect(machine.snapshot().status).toBe('downloading');
  });

  it('logs progress at most once per milestone and keeps errorCount on a failed download', async () => {
    const { machine, lines } = setup({
      background: false,
      check: async () => Promise.reject('offline'),
      downloadAndInstall: async (onProgress) => {
        for (const f of [0.1, 0.2, 0.3, 0.6, 0.7, 0.8, 1]) onProgress(f);
        throw new Error('update signature verification failed');
      },
    });
    machine.checkNow();
    await flush();
    machine.update();
    await flush();
    expect(
      lines.filter((l) => l.startsWith('update download progress')).map((l) => /ratio=(\S+)/.exec(l)?.[1]),
    ).toEqual(['0.10', '0.30', '0.60', '0.80', '1.00']);
    expect(machine.snapshot()).toMatchObject({
      status: 'error',
      error: 'update signature verification failed',
      errorCount: 1,
    });
  });

  it('sends the bearer header only when a token is found', async () => {
    const check = vi.fn(async () => null);
    const { machine, lines } = setup({ background: false, check, getToken: async () => 'secret-token' });
    machine.checkNow();
    await flush();
    expect(check).toHaveBeenCalledWith({ Authorization: 'Bearer secret-token' });
    expect(lines.join('\n')).not.toContain('secret-token');
  });

  it('drops results that arrive after teardown', async () => {
    const found = deferred<UpdateInfo | null>();
    const { machine, lines } = setup({ background: false, check: () => found.promise });
    machine.checkNow();
    await flush();
    machine.dispose();
    found.resolve({ version: '9.9.9' });
    await flush();
    expect(machine.snapshot().status).toBe('checking');
    expect(lines.some((l) => l.includes('update check ok'))).toBe(false);
  });

  it('finishes a hand check started before automatic updates were turned off', async () => {
    const found = deferred<UpdateInfo | null>();
    const { machine } = setup({ getEnabled: async () => false, check: () => found.promise });
    machine.start();
    await flush();
    machine.checkNow();
    machine.setEnabled(false);
    found.resolve(null);
    await flush();
    expect(machine.snapshot().status).toBe('up-to-date');
  });

  it('keeps the status when the restart fails', async () => {
    const { machine } = setup({ background: false, relaunch: async () => Promise.reject('') });
    machine.restart();
    await flush();
    expect(machine.snapshot()).toMatchObject({ status: 'idle', error: 'restart failed' });
  });
});

describe('preferences and token', () => {
  it('keeps the defaults and warns when the store cannot be read', async () => {
    const { machine, lines } = setup({ background: false, hasToken: async () => Promise.reject('store locked') });
    machine.start();
    await flush();
    expect(machine.snapshot()).toMatchObject({ enabled: true, tokenSet: false, enabledLoaded: true });
    expect(lines).toContain(
      'update prefs load threw component=updater level=warn op=load_prefs enabled=true tokenSet=false err="store locked"',
    );
  });

  it('stores a trimmed token, ignores blanks and passes a failure on', async () => {
    const setToken = vi.fn(async () => {});
    const { machine, lines } = setup({ background: false, setToken });
    await machine.setToken('   ');
    expect(setToken).not.toHaveBeenCalled();
    await machine.setToken('  abc12  ');
    expect(setToken).toHaveBeenCalledWith('abc12');
    expect(machine.snapshot().tokenSet).toBe(true);
    expect(lines).toContain('update token saved component=updater level=info op=set_token tokenLen=5');

    const failing = setup({ background: false, setToken: async () => Promise.reject('credential store unavailable') });
    await expect(failing.machine.setToken('abc')).rejects.toBe('credential store unavailable');
    expect(failing.machine.snapshot().tokenSet).toBe(false);
  });
});
