// The run-log drawer's console in Chromium: 10,000 frames delivered in bursts of 100 into an open
// drawer. It prints the time to draw one burst near 10,000 rows next to the same burst into a
// console of a few hundred rows, measured afterwards in the same warm page, which it should match
// if rows already drawn are not drawn again.
import { chromium } from '@playwright/test';
import { preview } from 'vite';

const TOTAL = 10_000;
const BURST = 100;
const SAMPLE = 10;

const server = await preview({ preview: { host: '127.0.0.1', port: 4197, strictPort: false }, logLevel: 'silent' });
const base = server.resolvedUrls.local[0];
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update'],
});

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

try {
  const page = await browser.newPage({ viewport: { width: 1400, height: 900 } });
  await page.goto(`${base}console-test.html`);
  await page.getByRole('log').waitFor();
  const fill = (total) =>
    page.evaluate(
      ({ total, burst }) => {
        const taken = [];
        for (let rows = 0; rows < total; rows += burst) taken.push(globalThis.__orviaConsoleBurst(burst));
        return taken;
      },
      { total, burst: BURST },
    );
  const rows = () => page.locator('.run-console-output, .run-console-row').count();

  const long = await fill(TOTAL);
  if ((await rows()) !== TOTAL) throw new Error(`console shows ${await rows()} rows, expected ${TOTAL}`);
  await page.evaluate(() => globalThis.__orviaConsoleNextRun());
  // The first burst mounts the new console and is left out of the reference.
  const short = await fill(BURST * (1 + SAMPLE));
  const late = median(long.slice(-SAMPLE));
  const early = median(short.slice(1));
  console.log(
    `console, burst of ${BURST} frames at ${TOTAL.toLocaleString('en')} rows: ${late.toFixed(2)} ms, ` +
      `${((late / BURST) * 1000).toFixed(1)} µs per frame appended`,
  );
  console.log(
    `console, the same burst at 100 to ${(BURST * (1 + SAMPLE)).toLocaleString('en')} rows: ${early.toFixed(2)} ms; ` +
      `ratio ${(late / early).toFixed(2)}`,
  );
} finally {
  await browser.close();
  await server.close();
}
