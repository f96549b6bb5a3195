// The conversation view in Chromium with a 500-turn chat: the time until the transcript is drawn,
// a scroll of the transcript from top to bottom (frames over 16.7 ms) beside the same scroll of a
// static copy of its markup (what the browser alone costs here), in rounds that alternate the two,
// the order swapped every round, and the time per keystroke of typing 200 characters into the
// composer.
import { previewInChromium } from './bench-support.mjs';
import { fmt, stats } from './figures.mjs';

const TURNS = 500;
const KEYS = 200;
const FRAME_MS = 1000 / 60;
const ROUNDS = 5;

const { base, browser, close } = await previewInChromium(4197);

try {
  const page = await browser.newPage({ viewport: { width: 1400, height: 900 } });
  const started = Date.now();
  await page.goto(`${base}conversation-test.html?demo&turns=${TURNS}`);
  const transcript = page.getByRole('list', { name: 'Chat transcript' });
  await transcript
    .locator(':scope > li')
    .nth(TURNS - 1)
    .waitFor({ state: 'attached', timeout: 60_000 });
  console.log(`conversation, ${TURNS}-turn chat: drawn ${Date.now() - started} ms after navigation`);

  // A scroll from top to bottom, 600 px per frame; the frame times it took.
  const measureScroll = (box, frameMs) =>
    new Promise((resolve) => {
      box.scrollTop = 0;
      const frames = [];
      let last = performance.now();
      const step = () => {
        const now = performance.now();
        frames.push(now - last);
        last = now;
        if (box.scrollTop + box.clientHeight >= box.scrollHeight - 1) {
          const measured = frames.slice(1);
          return resolve({
            frames: measured.length,
            mean: measured.reduce((a, b) => a + b, 0) / measured.length,
            longest: Math.max(...measured),
            slow: measured.filter((f) => f > frameMs).length,
            verySlow: measured.filter((f) => f > 50).length,
          });
        }
        box.scrollTop += 600;
        globalThis.requestAnimationFrame(step);
      };
      globalThis.requestAnimationFrame(step);
    });
  await page.addScriptTag({ content: `globalThis.measureScroll = ${measureScroll.toString()};` });

  // The transcript scrolls in the box around its list.
  const scroll = () =>
    transcript.evaluate((list, frameMs) => globalThis.measureScroll(list.parentElement, frameMs), FRAME_MS);
  // Reference: the same markup as a static copy, no React and no handlers, in the same place.
  const scrollCopy = () =>
    transcript.evaluate((list, frameMs) => {
      const box = list.parentElement;
      const copy = box.cloneNode(true);
      copy.querySelector('ul').removeAttribute('aria-label');
      box.after(copy);
      box.style.display = 'none';
      return globalThis.measureScroll(copy, frameMs).finally(() => {
        copy.remove();
        box.style.display = '';
      });
    }, FRAME_MS);
  const runs = { view: [], copy: [] };
  for (let round = 0; round < ROUNDS; round++) {
    if (round % 2 === 0) {
      runs.view.push(await scroll());
      runs.copy.push(await scrollCopy());
    } else {
      runs.copy.push(await scrollCopy());
      runs.view.push(await scroll());
    }
  }
  const report = (label, runs) => {
    const of = (key) => fmt(stats(runs.map((run) => run[key])));
    console.log(
      `conversation, ${TURNS}-turn chat: ${label}: frames ${of('frames')}, mean ${of('mean')} ms, longest ${of('longest')} ms, over 16.7 ms ${of('slow')}, over 50 ms ${of('verySlow')}`,
    );
  };
  console.log(`conversation, ${TURNS}-turn chat, scrolls in ${ROUNDS} rounds (min / median / max):`);
  report('scroll', runs.view);
  report('scroll of a static copy', runs.copy);
  console.log(
    `conversation, ${TURNS}-turn chat: mean frame, ratio to the static copy's ${fmt(stats(runs.view.map((run, i) => run.mean / runs.copy[i].mean)))}`,
  );

  const composer = page.getByRole('textbox', { name: 'Message the assistant' });
  await composer.click();
  const typed = Date.now();
  await composer.pressSequentially('x'.repeat(KEYS));
  console.log(`conversation, ${TURNS}-turn chat: ${((Date.now() - typed) / KEYS).toFixed(1)} ms per keystroke`);
} finally {
  await close();
}
