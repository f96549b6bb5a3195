// The conversation view in Chromium with a 500-turn chat: the time until the transcript is drawn,
// a scroll of the transcript from top to bottom (frames over 16.7 ms) beside the same scroll of a
// static copy of its markup (what the browser alone costs here), and the time per keystroke of
// typing 200 characters into the composer.
import { previewInChromium } from './bench-support.mjs';

const TURNS = 500;
const KEYS = 200;
const FRAME_MS = 1000 / 60;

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
  const report = (label, scroll) =>
    console.log(
      `conversation, ${TURNS}-turn chat: ${label} in ${scroll.frames} frames, mean ${scroll.mean.toFixed(1)} ms, longest ${scroll.longest.toFixed(1)} ms, ${scroll.slow} over 16.7 ms, ${scroll.verySlow} over 50 ms`,
    );

  await page.addScriptTag({ content: `globalThis.measureScroll = ${measureScroll.toString()};` });

  // The transcript scrolls in the box around its list.
  const scroll = await transcript.evaluate(
    (list, frameMs) => globalThis.measureScroll(list.parentElement, frameMs),
    FRAME_MS,
  );
  report('scroll', scroll);
  // Reference: the same markup as a static copy, no React and no handlers, in the same place.
  const reference = await transcript.evaluate((list, frameMs) => {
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
  report('scroll of a static copy', reference);
  console.log(
    `conversation, ${TURNS}-turn chat: mean frame ${(scroll.mean / reference.mean).toFixed(2)}x the static copy's`,
  );

  const composer = page.getByRole('textbox', { name: 'Message the assistant' });
  await composer.click();
  const typed = Date.now();
  await composer.pressSequentially('x'.repeat(KEYS));
  console.log(`conversation, ${TURNS}-turn chat: ${((Date.now() - typed) / KEYS).toFixed(1)} ms per keystroke`);
} finally {
  await close();
}
