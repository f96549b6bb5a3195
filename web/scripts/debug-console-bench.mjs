// The debug console holding 3,000 entries while one more arrives every 10 ms, in Chromium: the
// time of each append from delivery to committed render, next to a bare virtualised list of the
// same lines measured in the same run, so the ratio says what the console's merging, filtering
// and collapsing add on this machine.
import { chromium } from '@playwright/test';
import { preview } from 'vite';

const HELD = 3000;
const APPENDS = 300;
const INTERVAL_MS = 10;

const server = await preview({ preview: { host: '127.0.0.1', port: 4196, strictPort: false }, logLevel: 'silent' });
const base = server.resolvedUrls.local[0];
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update'],
});

async function appendTimes(query) {
  const page = await browser.newPage({ viewport: { width: 1200, height: 900 } });
  await page.goto(`${base}debug-console-test.html?entries=${HELD}${query}`);
  await page.waitForFunction(() => typeof globalThis.__orviaDebugConsoleAppend === 'function');
  const times = await page.evaluate(
    ({ appends, interval }) =>
      new Promise((resolve) => {
        const times = [];
        const timer = globalThis.setInterval(() => {
          const started = performance.now();
          globalThis.__orviaDebugConsoleAppend();
          times.push(performance.now() - started);
          if (times.length === appends) {
            globalThis.clearInterval(timer);
            resolve(times);
          }
        }, interval);
      }),
    { appends: APPENDS, interval: INTERVAL_MS },
  );
  await page.close();
  return times;
}

const summary = (times) => {
  const sorted = [...times].sort((a, b) => a - b);
  return { median: sorted[Math.floor(sorted.length / 2)], p95: sorted[Math.floor(sorted.length * 0.95)] };
};

try {
  const reference = summary(await appendTimes('&reference'));
  const console_ = summary(await appendTimes(''));
  console.log(
    `debug console, ${HELD} entries + one every ${INTERVAL_MS} ms: append median ${console_.median.toFixed(2)} ms, p95 ${console_.p95.toFixed(2)} ms`,
  );
  console.log(
    `debug console, bare virtualised list of the same lines: append median ${reference.median.toFixed(2)} ms, p95 ${reference.p95.toFixed(2)} ms`,
  );
  console.log(`debug console, ratio to the bare list: median ×${(console_.median / reference.median).toFixed(1)}`);
} finally {
  await browser.close();
  server.httpServer.close();
}
