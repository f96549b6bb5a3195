// The demo's start in Chromium: from navigation to `/?demo` until the frame is ready (the engine
// reported ready and the workspace panel drawn), against the plain start of the same bundle until
// its first screen (the login screen) as the reference measured in the same run. The demo engine
// and its showcase come as a chunk of their own, fetched only after the entry has run.
import { chromium } from '@playwright/test';
import { preview } from 'vite';

const RUNS = 7;
const DEMO_CHUNK = /\/assets\/demoShowcaseParams-[^/]*\.js$/;

const server = await preview({ preview: { host: '127.0.0.1', port: 4196, strictPort: false }, logLevel: 'silent' });
const base = server.resolvedUrls.local[0];
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update'],
});

/** One start in a fresh context (empty cache): milliseconds until `ready` holds, and the demo chunk seen. */
async function start(address, ready) {
  const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });
  const page = await context.newPage();
  let demoChunk = null;
  page.on('response', async (response) => {
    if (DEMO_CHUNK.test(new URL(response.url()).pathname)) {
      demoChunk = { bytes: (await response.body()).length, at: Date.now() };
    }
  });
  const started = Date.now();
  await page.goto(address);
  await ready(page);
  const ms = Date.now() - started;
  await context.close();
  return { ms, demoChunk: demoChunk && { ...demoChunk, at: demoChunk.at - started } };
}

const demoReady = async (page) => {
  await page.getByRole('button', { name: 'Engine ready. Open diagnostics.' }).waitFor({ timeout: 60_000 });
  await page.getByRole('region', { name: 'Workspaces and chats' }).waitFor({ timeout: 60_000 });
};
const plainReady = (page) =>
  page.getByRole('button', { name: 'Continue without account' }).waitFor({ timeout: 60_000 });

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

try {
  // One warm-up of each, so the preview server and the disk cache of the files are warm alike.
  await start(`${base}?demo`, demoReady);
  await start(base, plainReady);
  const demo = [];
  const plain = [];
  for (let run = 0; run < RUNS; run += 1) {
    demo.push(await start(`${base}?demo`, demoReady));
    plain.push(await start(base, plainReady));
  }
  if (plain.some((run) => run.demoChunk)) throw new Error('the plain start fetched the demo chunk');
  if (demo.some((run) => !run.demoChunk)) throw new Error('a demo start never fetched the demo chunk');
  const demoMs = median(demo.map((run) => run.ms));
  const plainMs = median(plain.map((run) => run.ms));
  const chunk = demo[0].demoChunk;
  console.log(`demo start: ready frame ${demoMs} ms after navigation (median of ${RUNS})`);
  console.log(`demo start: reference, plain start to its first screen ${plainMs} ms`);
  console.log(`demo start: ratio ${(demoMs / plainMs).toFixed(2)} of the reference`);
  console.log(
    `demo start: demo chunk ${(chunk.bytes / 1024).toFixed(1)} KiB, fetched lazily (median ${median(demo.map((run) => run.demoChunk.at))} ms after navigation)`,
  );
} finally {
  await browser.close();
  await server.close();
}
