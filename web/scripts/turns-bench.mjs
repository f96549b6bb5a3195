// A 500-turn chat (tool cards and Markdown replies) in Chromium: the first render, a scroll from
// top to bottom (longest frame, frames over 50 ms), and the time of one streamed tick into the last
// turn next to the same tick in a 2-turn chat, which it should match if only the last turn renders.
import { previewInChromium } from './bench-support.mjs';

const TURNS = 500;
const TICKS = 200;

const { base, browser, close } = await previewInChromium(4198);

async function open(turns) {
  const page = await browser.newPage({ viewport: { width: 1200, height: 900 } });
  await page.goto(`${base}turns-test.html?demo&turns=${turns}`);
  await page.waitForFunction(() => globalThis.__orviaTurnsFirstRender !== undefined && globalThis.__orviaTurnsTick);
  return page;
}

const perTick = (page) =>
  page.evaluate((ticks) => {
    const started = performance.now();
    for (let i = 0; i < ticks; i++) globalThis.__orviaTurnsTick(`chunk ${i} `);
    return (performance.now() - started) / ticks;
  }, TICKS);

try {
  const page = await open(TURNS);
  const firstRender = await page.evaluate(() => globalThis.__orviaTurnsFirstRender);
  console.log(`turns, ${TURNS}-turn chat: first render ${firstRender.toFixed(0)} ms`);

  const scroll = await page.evaluate(
    () =>
      new Promise((resolve) => {
        const frames = [];
        let last = performance.now();
        const step = () => {
          const now = performance.now();
          frames.push(now - last);
          last = now;
          const bottom = globalThis.document.documentElement.scrollHeight - globalThis.innerHeight;
          if (globalThis.scrollY >= bottom)
            return resolve({
              frames: frames.length,
              longest: Math.max(...frames.slice(1)),
              slow: frames.filter((f) => f > 50).length,
            });
          globalThis.scrollBy(0, 600);
          globalThis.requestAnimationFrame(step);
        };
        globalThis.requestAnimationFrame(step);
      }),
  );
  console.log(
    `turns, ${TURNS}-turn chat: scroll to the bottom in ${scroll.frames} frames, longest ${scroll.longest.toFixed(1)} ms, ${scroll.slow} over 50 ms`,
  );

  const longTick = await perTick(page);
  const short = await open(2);
  const shortTick = await perTick(short);
  console.log(
    `turns, streamed tick: ${longTick.toFixed(2)} ms in a ${TURNS}-turn chat, ${shortTick.toFixed(2)} ms in a 2-turn chat`,
  );
} finally {
  await close();
}
