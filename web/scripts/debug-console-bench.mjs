// The debug console holding 3,000 entries while one more arrives every 10 ms, in Chromium: the
// time of each append from delivery to committed render, next to a bare virtualised list of the
// same lines measured in the same run, so the ratio says what the console's merging, filtering
// and collapsing add on this machine.
import { median, previewInChromium, quantile } from './bench-support.mjs';

const HELD = 3000;
const APPENDS = 300;
const INTERVAL_MS = 10;

const { base, browser, close } = await previewInChromium(4196);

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

const summary = (times) => ({ median: median(times), p95: quantile(times, 0.95) });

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
  await close();
}
