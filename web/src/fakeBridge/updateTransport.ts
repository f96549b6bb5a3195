// The updater's demo transport behind `?demo&update`: an update is always found and installs in
// two steps.
import type { UpdateTransport } from '../updater';

export const DEMO_VERSION = '0.0.0-demo';
export const DEMO_NOTES = 'Demo update for preview/E2E.';

const wait = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

export function demoTransport(): UpdateTransport {
  let enabled = true;
  let token = '';
  return {
    background: true,
    getEnabled: async () => enabled,
    setEnabled: async (on) => {
      enabled = on;
    },
    getToken: async () => token,
    hasToken: async () => token !== '',
    setToken: async (value) => {
      token = value;
    },
    clearToken: async () => {
      token = '';
    },
    check: async () => {
      await wait(250);
      return { version: DEMO_VERSION, notes: DEMO_NOTES };
    },
    downloadAndInstall: async (onProgress) => {
      await wait(120);
      onProgress(0.5);
      await wait(120);
      onProgress(1);
    },
    relaunch: async () => {},
  };
}
