// The real transport over a fake shell global: the commands, their arguments and the progress events.
import { waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { shellUpdater } from '../desktop/updaterBridge';
import { shellTransport } from './model/shellTransport';
import { updaterLog } from './updaterLog';

const global = window as unknown as Record<string, unknown>;
type Handler = (record: unknown) => void;

function fakeShell(answers: Record<string, (args: Record<string, unknown>) => unknown>) {
  const calls: [string, Record<string, unknown>][] = [];
  const listeners = new Map<string, Handler>();
  global.__ORVIA_SHELL__ = {
    invoke: async (command: string, args: Record<string, unknown> = {}) => {
      calls.push([command, args]);
      const answer = answers[command];
      if (!answer) return null;
      return answer(args);
    },
    listen: async (event: string, handler: Handler) => {
      listeners.set(event, handler);
      return () => listeners.delete(event);
    },
  };
  const emit = (event: string, payload: unknown) => listeners.get(event)?.({ event, id: 1, payload });
  return { calls, listeners, emit };
}

const transport = () => shellTransport(shellUpdater, updaterLog);
const release = { rid: 7, version: '0.4.0', currentVersion: '0.3.4', date: null, body: 'Fixes' };

afterEach(() => {
  delete global.__ORVIA_SHELL__;
  vi.restoreAllMocks();
});

describe('the shell transport', () => {
  it.each([
    ['false', false],
    ['true', true],
    [null, true],
  ])('reads update-enabled %s as %s', async (stored, expected) => {
    fakeShell({ update_pref_get: () => stored });
    await expect(transport().getEnabled()).resolves.toBe(expected);
  });

  it('falls back to on, no token and the empty token when the store fails', async () => {
    const fail = () => Promise.reject('credential store unavailable');
    const shell = fakeShell({ update_pref_get: fail, get_update_token: fail });
    const t = transport();
    await expect(t.getEnabled()).resolves.toBe(true);
    await expect(t.hasToken()).resolves.toBe(false);
    await expect(t.getToken()).resolves.toBe('');
    expect(shell.calls.filter(([command]) => command === 'plugin:log|log').map(([, args]) => args.message)).toEqual([
      'update hasToken read threw component=updater level=warn op=has_token resolved=false err="credential store unavailable"',
      'update token read threw component=updater level=warn op=get_token resolved="" err="credential store unavailable"',
    ]);
  });

  it('checks with the default Accept and the caller headers, and gives version and notes', async () => {
    const shell = fakeShell({ 'plugin:updater|check': () => release });
    await expect(transport().check({ Authorization: 'Bearer t' })).resolves.toEqual({
      version: '0.4.0',
      notes: 'Fixes',
    });
    expect(shell.calls[0]).toEqual([
      'plugin:updater|check',
      { headers: { Accept: 'application/octet-stream', Authorization: 'Bearer t' }, timeout: 30_000 },
    ]);
  });

  it('reports progress from the shell events and stops listening afterwards', async () => {
    let eventName = '';
    const shell = fakeShell({
      'plugin:updater|check': () => release,
      'plugin:updater|download_and_install': (args) => {
        eventName = String(args.onEvent);
        expect(args.rid).toBe(7);
        shell.emit(eventName, { event: 'Started', data: { contentLength: 200 } });
        shell.emit(eventName, { event: 'Progress', data: { chunkLength: 100 } });
        shell.emit(eventName, { event: 'Progress', data: { chunkLength: 150 } });
        shell.emit(eventName, { event: 'Finished' });
        return null;
      },
    });
    const progress: number[] = [];
    await transport().downloadAndInstall((f) => progress.push(f), {});
    expect(progress).toEqual([0, 0.5, 1]);
    expect(shell.listeners.size).toBe(0);
  });

  it('fails with "no update available" when the fresh check finds none', async () => {
    fakeShell({ 'plugin:updater|check': () => null });
    await expect(transport().downloadAndInstall(() => {}, {})).rejects.toThrow('no update available');
  });
});

describe('updaterLog', () => {
  it('writes to the shell log, and to the console when that fails', async () => {
    const shell = fakeShell({ 'plugin:log|log': () => Promise.reject('Command plugin:log|log not allowed by ACL') });
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    updaterLog.error('update check failed', { op: 'check' });
    await waitFor(() =>
      expect(error).toHaveBeenCalledWith('update check failed component=updater level=error op=check'),
    );
    expect(shell.calls[0]).toEqual([
      'plugin:log|log',
      { level: 'error', message: 'update check failed component=updater level=error op=check' },
    ]);
  });
});
