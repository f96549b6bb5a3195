import { defineConfig } from '@playwright/test';
import { TEST_WORKERS } from './testWorkers.ts';

const port = Number(process.env.ORVIA_E2E_PORT ?? 4179);

// Debian's Chromium; the machine's network is closed, so everything that phones home is off.
export default defineConfig({
  testDir: 'e2e',
  fullyParallel: true,
  workers: TEST_WORKERS,
  retries: 0,
  // One generous limit for every test and every awaited state; on a loaded machine booting the demo
  // alone can take many seconds, and tests wait on states, never on time.
  timeout: 180_000,
  expect: { timeout: 60_000 },
  reporter: [['list']],
  use: {
    baseURL: `http://127.0.0.1:${port}`,
    launchOptions: {
      executablePath: '/usr/bin/chromium',
      args: [
        '--no-sandbox',
        '--disable-gpu',
        '--disable-quic',
        '--no-first-run',
        '--disable-background-networking',
        '--disable-component-update',
        '--disable-sync',
      ],
    },
  },
  webServer: {
    command: `npx vite preview --host 127.0.0.1 --strictPort --port ${port}`,
    url: `http://127.0.0.1:${port}/`,
    reuseExistingServer: false,
    timeout: 180_000,
  },
});
