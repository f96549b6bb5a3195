// The debug console holding 3,000 entries while one more arrives every 10 ms, in Chromium: the
// time of each append from delivery to committed render, next to a bare virtualised list of the
// same lines measured in the same run, so the ratio says what the console's merging, filtering
// and collapsing add on this machine. Rounds alternate between the two, the order swapped every
// round; every figure is min / median / max over the rounds.
import { previewInChromium } from './bench-support.mjs';
import { fmt, median, quantile, stats } from './figures.mjs';

const HELD = 3000;
const APPENDS = 300;
const INTERVAL_MS = 10;
const ROUNDS = 5;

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

try {
  const figures = { median: [], p95: [], referenceMedian: [], referenceP95: [], ratio: [] };
  for (let round = 0; round < ROUNDS; round++) {
    const first = await appendTimes(round % 2 === 0 ? '' : '&reference');
    const second = await appendTimes(round % 2 === 0 ? '&reference' : '');
    const [console_, reference] = round % 2 === 0 ? [first, second] : [second, first];
    figures.median.push(median(console_));
    figures.p95.push(quantile(console_, 0.95));
    figures.referenceMedian.push(median(reference));
    figures.referenceP95.push(quantile(reference, 0.95));
    figures.ratio.push(median(console_) / median(reference));
  }
  console.log(`debug console, ${ROUNDS} rounds (min / median / max):`);
  console.log(
    `debug console, ${HELD} entries + one every ${INTERVAL_MS} ms: append median ${fmt(stats(figures.median))} ms, p95 ${fmt(stats(figures.p95))} ms`,
  );
  console.log(
    `debug console, bare virtualised list of the same lines: append median ${fmt(stats(figures.referenceMedian))} ms, p95 ${fmt(stats(figures.referenceP95))} ms`,
  );
  console.log(`debug console, ratio of the medians to the bare list's: ${fmt(stats(figures.ratio))}`);
} finally {
  await close();
}
