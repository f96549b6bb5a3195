// The run-log drawer's console in Chromium: 10,000 frames delivered in bursts of 100, one burst per
// animation frame, into an open drawer. It prints the frame times (animation frame to animation
// frame, so rendering, layout, paint and the drawer's scrim all count) of the last bursts near
// 10,000 rows next to the same bursts into a console of a few hundred rows, measured afterwards in
// the same warm page, which they should match if rows already drawn are not drawn again.
import { previewInChromium, stats } from './bench-support.mjs';

const TOTAL = 10_000;
const BURST = 100;
const SAMPLE = 20;

const { base, browser, close } = await previewInChromium(4197);

try {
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

  const long = await stream(TOTAL);
  if ((await rows()) !== TOTAL) throw new Error(`console shows ${await rows()} rows, expected ${TOTAL}`);
  await page.evaluate(() => globalThis.__orviaConsoleNextRun());
  // The first frames mount the new console and are left out of the reference.
  const short = stats((await stream(BURST * (2 + SAMPLE))).slice(2));
  const late = stats(long.slice(-SAMPLE));
  console.log(
    `console, frames while bursts of ${BURST} arrive at ${TOTAL.toLocaleString('en')} rows: ` +
      `median ${late.median.toFixed(1)} ms, worst ${late.max.toFixed(1)} ms`,
  );
  console.log(
    `console, the same frames at 200 to ${(BURST * (2 + SAMPLE)).toLocaleString('en')} rows: ` +
      `median ${short.median.toFixed(1)} ms, worst ${short.max.toFixed(1)} ms; ` +
      `ratio ${(late.median / short.median).toFixed(2)}`,
  );
} finally {
  await close();
}
