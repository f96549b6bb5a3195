// The demo's start in Chromium: from navigation to `/?demo` until the frame is ready (the engine
// reported ready and the workspace panel drawn), against the plain start of the same bundle until
// its first screen (the login screen) as the reference measured in the same run. The demo engine
// and its showcase come as a chunk of their own, fetched only after the entry has run.
//
// Then the rail: once the frame has prefetched the later views' chunk, a click on each rail view
// until its heading is drawn (the next frame after it is in the page), as the first visit, against
// the same click on a second visit of the view (its code run before) as the reference.
import { previewInChromium } from './bench-support.mjs';
import { fmt, median, stats } from './figures.mjs';

const RUNS = 7;
const RAIL_RUNS = 9;
const DEMO_CHUNK = /\/assets\/demoShowcaseParams-[^/]*\.js$/;
const LATER_VIEWS_CHUNK = /\/assets\/laterAreas-[^/]*\.js$/;
/** The rail's views in the demo, each with the heading it draws. */
const RAIL_VIEWS = [
  ['Skills', 'Skills'],
  ['Agents', 'Agents'],
  ['Mind', 'Mind'],
  ['Projects', 'Projects'],
  ['Build', 'Build Mode'],
  ['Dashboards', 'Dashboards'],
  ['Invoice Desk', 'Invoice Desk'],
  ['Flow', 'Flow'],
  ['Connectors', 'Connectors'],
  ['Settings', 'Settings'],
  ['Debug', 'ABAP Debugger'],
  ['Profile', 'Profile'],
  ['Legal', 'Legal'],
];
const CHAT_HEADING = 'Connect a system to start exploring SAP.';

const { base, browser, close } = await previewInChromium(4196);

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

/**
 * Clicks a button (by its accessible label, in the rail or the top bar) and resolves with the
 * milliseconds until `heading` is in the main region and the frame after that has begun.
 */
const clickUntilHeading = (page, button, heading) =>
  page.evaluate(
    async ({ button, heading }) => {
      const main = globalThis.document.querySelector('main');
      const shown = () =>
        [...main.querySelectorAll('h1, h2, h3, h4, h5, h6, [role="heading"]')].some(
          (element) => element.textContent.trim() === heading,
        );
      const target =
        button === 'brand'
          ? globalThis.document.querySelector('button.brand')
          : globalThis.document.querySelector(`nav[aria-label="Main"] button[aria-label="${button}"]`);
      if (!target) throw new Error(`no button ${button}`);
      const started = performance.now();
      target.click();
      await new Promise((resolve) => {
        if (shown()) return resolve();
        const observer = new globalThis.MutationObserver(() => {
          if (!shown()) return;
          observer.disconnect();
          resolve();
        });
        observer.observe(main, { childList: true, subtree: true, characterData: true });
      });
      // The frame that draws it: its animation-frame callbacks run, then the paint; a message
      // posted from there arrives after the paint.
      await new Promise((resolve) =>
        globalThis.requestAnimationFrame(() => {
          const channel = new globalThis.MessageChannel();
          channel.port1.onmessage = resolve;
          channel.port2.postMessage(null);
        }),
      );
      return performance.now() - started;
    },
    { button, heading },
  );

/** One demo start: waits for the prefetch, then visits every rail view twice. */
async function railRound() {
  const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });
  const page = await context.newPage();
  const prefetched = page.waitForResponse((response) => LATER_VIEWS_CHUNK.test(new URL(response.url()).pathname), {
    timeout: 60_000,
  });
  await page.goto(`${base}?demo`);
  await demoReady(page);
  await (await prefetched).finished();
  // The chunk has run once the page is idle again.
  await page.evaluate(() => new Promise((resolve) => globalThis.requestIdleCallback(resolve)));
  const round = {};
  for (const [label, heading] of RAIL_VIEWS) {
    const first = await clickUntilHeading(page, label, heading);
    await clickUntilHeading(page, 'brand', CHAT_HEADING);
    const second = await clickUntilHeading(page, label, heading);
    await clickUntilHeading(page, 'brand', CHAT_HEADING);
    round[label] = { first, second };
  }
  await context.close();
  return round;
}

try {
  // One warm-up of each, so the preview server and the disk cache of the files are warm alike.
  await start(`${base}?demo`, demoReady);
  await start(base, plainReady);
  const demo = [];
  const plain = [];
  // Interleaved, the order swapped every run.
  for (let run = 0; run < RUNS; run += 1) {
    if (run % 2 === 0) {
      demo.push(await start(`${base}?demo`, demoReady));
      plain.push(await start(base, plainReady));
    } else {
      plain.push(await start(base, plainReady));
      demo.push(await start(`${base}?demo`, demoReady));
    }
  }
  if (plain.some((run) => run.demoChunk)) throw new Error('the plain start fetched the demo chunk');
  if (demo.some((run) => !run.demoChunk)) throw new Error('a demo start never fetched the demo chunk');
  const chunk = demo[0].demoChunk;
  console.log(`demo start, ${RUNS} interleaved runs (min / median / max):`);
  console.log(`demo start: ready frame ${fmt(stats(demo.map((run) => run.ms)))} ms after navigation`);
  console.log(`demo start: reference, plain start to its first screen ${fmt(stats(plain.map((run) => run.ms)))} ms`);
  console.log(`demo start: ratio ${fmt(stats(demo.map((run, i) => run.ms / plain[i].ms)))} of the reference`);
  console.log(
    `demo start: demo chunk ${(chunk.bytes / 1024).toFixed(1)} KiB, fetched lazily (median ${median(demo.map((run) => run.demoChunk.at))} ms after navigation)`,
  );

  const rounds = [];
  for (let run = 0; run < RAIL_RUNS; run += 1) rounds.push(await railRound());
  const ms = (value) => `${value.toFixed(1)} ms`.padStart(9);
  console.log(`rail clicks, ${RAIL_RUNS} starts, each view's first and second visit in turn (min / median / max):`);
  for (const [label] of RAIL_VIEWS) {
    const first = median(rounds.map((round) => round[label].first));
    const second = median(rounds.map((round) => round[label].second));
    const ratio = stats(rounds.map((round) => round[label].first / round[label].second));
    console.log(
      `rail click ${label.padEnd(12)} first visit after prefetch ${ms(first)}, second visit ${ms(second)} (medians): ratio ${fmt(ratio)}`,
    );
  }
  const total = (round, visit) => RAIL_VIEWS.reduce((sum, [label]) => sum + round[label][visit], 0);
  console.log(
    `rail click: all first visits after prefetch against all second visits, start by start: ratio ${fmt(stats(rounds.map((round) => total(round, 'first') / total(round, 'second'))))}`,
  );
} finally {
  await close();
}
