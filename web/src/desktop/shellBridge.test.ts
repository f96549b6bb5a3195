import { afterEach, describe, expect, it } from 'vitest';
import { getAppVersion, isDesktopShell } from './shellBridge';

const global = window as unknown as Record<string, unknown>;

afterEach(() => {
  delete global.__ORVIA_SHELL__;
});

describe('the application version', () => {
  it('is "dev" outside the desktop shell', async () => {
    expect(isDesktopShell()).toBe(false);
    await expect(getAppVersion()).resolves.toBe('dev');
  });

  it.each([
    ['the packaged version', async () => '0.3.4', '0.3.4'],
    ['"dev" for an empty answer', async () => '', 'dev'],
    [
      '"dev" when the query fails',
      async () => Promise.reject(new Error('Command plugin:app|version not allowed by ACL')),
      'dev',
    ],
  ])('inside the shell gives %s', async (_case, answer, expected) => {
    const asked: string[] = [];
    global.__ORVIA_SHELL__ = {
      invoke: (command: string) => {
        asked.push(command);
        return answer();
      },
    };
    expect(isDesktopShell()).toBe(true);
    await expect(getAppVersion()).resolves.toBe(expected);
    expect(asked).toEqual(['plugin:app|version']);
  });
});
