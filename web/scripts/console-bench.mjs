// The run-log drawer's console in Chromium: 10,000 frames delivered in bursts of 100, one burst per
// animation frame, into an open drawer. It prints the frame times (animation frame to animation
// frame, so rendering, layout, paint and the drawer's scrim all count) of the last bursts near
// 10,000 rows next to the same bursts into a console of a few hundred rows in the same warm page,
// which they should match if rows already drawn are not drawn again. Each round is a fresh page
// holding both, the short console first every other round; every figure is min / median / max
// over the rounds.
import { previewInChromium } from './bench-support.mjs';
import { fmt, median, stats } from './figures.mjs';

const TOTAL = 10_000;
const BURST = 100;
const SAMPLE = 20;
const ROUNDS = 5;

const { base, browser, close } = await previewInChromium(4197);

/** One fresh page: the long console and the short one, in the given order. */
async function round(shortFirst) {
  const page = await browser.newPage({ viewport: { width: 1400, height: 900 } });
  await page.goto(`${base}console-test.html`);
  await page.getByRole('log').waitFor();
  // The time of each frame after one that delivered a burst.
  const stream = (total) =>
    page.evaluate(
      ({ total, burst }) =>
        new Promise((resolve) => {
          const frames = [];
          let delivered = 0;
          let last = 0;
          const step = (now) => {
            if (last) frames.push(now - last);
            last = now;
            if (delivered >= total) return resolve(frames);
            globalThis.__orviaConsoleDeliver(burst);
            delivered += burst;
            globalThis.requestAnimationFrame(step);
          };
          globalThis.requestAnimationFrame(step);
        }),
      { total, burst: BURST },
    );
  const rows = () => page.locator('.run-console-output, .run-console-row').count();
  const long = async () => {
    const frames = await stream(TOTAL);
    if ((await rows()) !== TOTAL) throw new Error(`console shows ${await rows()} rows, expected ${TOTAL}`);
    return frames.slice(-SAMPLE);
  };
  // The first frames mount the new console and are left out.
  const short = async () => (await stream(BURST * (2 + SAMPLE))).slice(2);
  const first = shortFirst ? await short() : await long();
  await page.evaluate(() => globalThis.__orviaConsoleNextRun());
  const second = shortFirst ? await long() : await short();
  await page.close();
  return shortFirst ? { late: second, short: first } : { late: first, short: second };
}

try {
  const figures = { late: [], lateWorst: [], short: [], shortWorst: [], ratio: [] };
  for (let i = 0; i < ROUNDS; i++) {
    const { late, short } = await round(i % 2 === 1);
    figures.late.push(median(late));
    figures.lateWorst.push(Math.max(...late));
    figures.short.push(median(short));
    figures.shortWorst.push(Math.max(...short));
    figures.ratio.push(median(late) / median(short));
  }
  console.log(`console, ${ROUNDS} rounds (min / median / max):`);
  console.log(
    `console, frames while bursts of ${BURST} arrive at ${TOTAL.toLocaleString('en')} rows: ` +
      `median ${fmt(stats(figures.late))} ms, worst ${fmt(stats(figures.lateWorst))} ms`,
  );
  console.log(
    `console, the same frames at 200 to ${(BURST * (2 + SAMPLE)).toLocaleString('en')} rows: ` +
      `median ${fmt(stats(figures.short))} ms, worst ${fmt(stats(figures.shortWorst))} ms; ` +
      `ratio of the medians ${fmt(stats(figures.ratio))}`,
  );
} finally {
  await close();
}
