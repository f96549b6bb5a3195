// The side rail with a thousand chats beside the same interface with two, in one Chromium: the
// frames while a reply streams into the active chat (the 90th percentile of the frames that drew
// a change), the longest frame after a settings write (ticking "Auto-select skill" in the
// composer's run options) and the longest frame after the collapsed rail is expanded again (its
// chat list drawn anew, as when the compact menu opens or another workspace is chosen). Rounds alternate the two pages, the order swapped every round; every
// figure is min / median / max over the rounds, the ratios taken round by round.
import { previewInChromium } from './bench-support.mjs';
import { fmt, quantile, stats } from './figures.mjs';

const MANY = 1000;
const FEW = 2;
const ROUNDS = 7;
/** Frames watched after the settings write. */
const WRITE_FRAMES = 20;

const { base, browser, close } = await previewInChromium(4196);

/** In the page: records each frame's length, and whether the page changed during it, until stopped. */
function watchFrames() {
  let changed = false;
  const observer = new globalThis.MutationObserver(() => (changed = true));
  observer.observe(globalThis.document.body, { subtree: true, childList: true, characterData: true, attributes: true });
  const frames = [];
  let last = performance.now();
  let running = true;
  const step = (now) => {
    frames.push({ ms: now - last, changed });
    changed = false;
    last = now;
    if (running) globalThis.requestAnimationFrame(step);
  };
  globalThis.requestAnimationFrame(step);
  globalThis.stopFrames = () => {
    running = false;
    observer.disconnect();
    return frames;
  };
}

try {
  const open = async (count) => {
    const page = await browser.newPage({ viewport: { width: 1400, height: 900 } });
    await page.goto(`${base}conversation-test.html?demo&chats=${count}`);
    await page.locator('.chat-row-title').first().waitFor({ timeout: 120_000 });
    await page.getByRole('textbox', { name: 'Message the assistant' }).waitFor();
    await page.getByRole('button', { name: /^Run options/ }).click();
    await page.getByRole('checkbox', { name: /Auto-select skill/ }).waitFor();
    return page;
  };
  const pages = { [MANY]: await open(MANY), [FEW]: await open(FEW) };

  // The reply runs while the composer's button is the stop button. Looked for by a plain selector:
  // the test driver's queries by role and name would cost frames of their own over a long rail.
  const STOP = '.composer-send[data-state="stop"]';
  const stream = async (page, round) => {
    await page.bringToFront();
    await page.getByRole('textbox', { name: 'Message the assistant' }).fill(`Show the plants, round ${round}`);
    await page.evaluate(watchFrames);
    await page.keyboard.press('Enter');
    await page.waitForFunction((stop) => globalThis.document.querySelector(stop), STOP);
    await page.waitForFunction((stop) => !globalThis.document.querySelector(stop), STOP, { timeout: 120_000 });
    const frames = await page.evaluate(() => globalThis.stopFrames());
    const drawn = frames.filter((frame) => frame.changed).map((frame) => frame.ms);
    return quantile(drawn, 0.9);
  };

  const write = async (page) => {
    await page.bringToFront();
    const box = await page.getByRole('checkbox', { name: /Auto-select skill/ }).elementHandle();
    return box.evaluate(
      (input, watched) =>
        new Promise((resolve) => {
          const frames = [];
          globalThis.requestAnimationFrame((first) => {
            let last = first;
            input.click();
            const step = (now) => {
              frames.push(now - last);
              last = now;
              if (frames.length < watched) globalThis.requestAnimationFrame(step);
              else resolve(Math.max(...frames));
            };
            globalThis.requestAnimationFrame(step);
          });
        }),
      WRITE_FRAMES,
    );
  };

  // Clicked by a plain selector too, for the same reason.
  const TOGGLE = '.side-nav-footer button[aria-label$="sidebar"]';
  const expand = async (page) => {
    await page.bringToFront();
    await page.evaluate((toggle) => globalThis.document.querySelector(toggle).click(), TOGGLE);
    await page.waitForFunction(() => !globalThis.document.querySelector('.chat-row'));
    return page.evaluate(
      ([toggle, watched]) =>
        new Promise((resolve) => {
          const frames = [];
          globalThis.requestAnimationFrame((first) => {
            let last = first;
            globalThis.document.querySelector(toggle).click();
            const step = (now) => {
              frames.push(now - last);
              last = now;
              if (frames.length < watched) globalThis.requestAnimationFrame(step);
              else resolve(Math.max(...frames));
            };
            globalThis.requestAnimationFrame(step);
          });
        }),
      [TOGGLE, WRITE_FRAMES],
    );
  };

  const runs = { [MANY]: { stream: [], write: [], expand: [] }, [FEW]: { stream: [], write: [], expand: [] } };
  for (let round = 0; round < ROUNDS; round += 1) {
    const order = round % 2 === 0 ? [MANY, FEW] : [FEW, MANY];
    for (const count of order) runs[count].stream.push(await stream(pages[count], round));
    for (const count of order) runs[count].write.push(await write(pages[count]));
    for (const count of order) runs[count].expand.push(await expand(pages[count]));
  }
  for (const count of [MANY, FEW]) {
    console.log(
      `rail with ${count} chats: 90th-percentile frame while a reply streams ${fmt(stats(runs[count].stream))} ms, ` +
        `longest frame after a settings write ${fmt(stats(runs[count].write))} ms, ` +
        `longest frame after the rail is expanded ${fmt(stats(runs[count].expand))} ms`,
    );
  }
  const ratio = (key) => fmt(stats(runs[MANY][key].map((ms, i) => ms / runs[FEW][key][i])));
  console.log(
    `rail, ${MANY} chats / ${FEW} chats: streaming frame ${ratio('stream')}, settings write ${ratio('write')}, ` +
      `rail expanded ${ratio('expand')} ` +
      `(min / median / max of ${ROUNDS} rounds)`,
  );
} finally {
  await close();
}
