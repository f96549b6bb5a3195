// What the browser benchmarks share: the built bundle (web/dist) served by Vite's preview server,
// Debian's Chromium launched through Playwright, and the summaries of a series of figures.
import { chromium } from '@playwright/test';
import { preview } from 'vite';

/** The preview server on `port`, or the next free one; `base` ends with a slash. */
export async function startPreview(port) {
  const server = await preview({ preview: { host: '127.0.0.1', port, strictPort: false }, logLevel: 'silent' });
  return { base: server.resolvedUrls.local[0], close: () => server.close() };
}

export const launchChromium = () =>
  chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update'],
  });

/** The preview server and Chromium, for a benchmark that opens its pages itself; `close` ends both. */
export async function previewInChromium(port) {
  const server = await startPreview(port);
  const browser = await launchChromium();
  return {
    base: server.base,
    browser,
    async close() {
      await browser.close();
      await server.close();
    },
  };
}

/** The figure at `fraction` of the way through the sorted figures (0.5: the median). */
export const quantile = (xs, fraction) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length * fraction)];
export const median = (xs) => quantile(xs, 0.5);

export const stats = (xs) => ({ min: Math.min(...xs), median: median(xs), max: Math.max(...xs) });
export const fmt = ({ min, median, max }) => `${min.toFixed(2)} / ${median.toFixed(2)} / ${max.toFixed(2)}`;
