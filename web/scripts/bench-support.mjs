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

/**
 * Starts posting a message to itself after each one arrives; `stop()` gives the longest wait, which
 * holds the longest task that ran in between. (A source text: the start-up probe runs it inline.)
 */
export const TASK_PROBE = `() => {
  const channel = new MessageChannel();
  let last = performance.now();
  let longest = 0;
  let on = true;
  channel.port1.onmessage = () => {
    const now = performance.now();
    longest = Math.max(longest, now - last);
    last = now;
    if (on) channel.port2.postMessage(0);
  };
  channel.port2.postMessage(0);
  return () => {
    on = false;
    channel.port1.close();
    return longest;
  };
}`;
