// What the browser benchmarks share: the built bundle (web/dist) served by Vite's preview server,
// Debian's Chromium launched through Playwright.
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
