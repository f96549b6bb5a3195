// A switch from a short chat to a 500-turn chat in Chromium, beside the same switch to a 20-turn
// chat in the same page: the longest frame (animation frame to animation frame, so rendering,
// layout and paint all count) from the click until every turn is drawn, and the time until then.
// Both are watched for at least the same number of frames, so a stall of the machine is as likely
// to fall into either. Rounds alternate between the two chats; every figure is min / median / max
// over the rounds.
import { previewInChromium } from './bench-support.mjs';
import { fmt, stats } from './figures.mjs';

const LONG = 500;
const SHORT = 20;
const ROUNDS = 9;
const WATCHED_FRAMES = 90;

const { base, browser, close } = await previewInChromium(4197);

try {
  const page = await browser.newPage({ viewport: { width: 1400, height: 900 } });
  // The first chat, of two turns, is where every switch starts.
  await page.goto(`${base}conversation-test.html?demo&turns=2,${SHORT},${LONG}`);
  await page.getByRole('list', { name: 'Chat transcript' }).waitFor();

  // Opens the chat titled `title` and watches the frames until its transcript holds `count` turns
  // and `watched` frames have gone by.
  const open = (title, count) =>
    page.evaluate(
      ({ title, count, watched }) =>
        new Promise((resolve, reject) => {
          const row = [...globalThis.document.querySelectorAll('.chat-row-title')].find((b) => b.title === title);
          if (!row) return reject(new Error(`no chat row "${title}"`));
          const drawn = () =>
            globalThis.document.querySelector('[aria-label="Chat transcript"]')?.children.length === count;
          const frames = [];
          let drawnMs;
          globalThis.requestAnimationFrame((first) => {
            let last = first;
            const started = performance.now();
            row.click();
            const step = (now) => {
              frames.push(now - last);
              last = now;
              if (drawnMs === undefined && drawn()) drawnMs = performance.now() - started;
              if (drawnMs === undefined || frames.length < watched) return globalThis.requestAnimationFrame(step);
              resolve({ longest: Math.max(...frames), drawnMs });
            };
            globalThis.requestAnimationFrame(step);
          });
        }),
      { title, count, watched: WATCHED_FRAMES },
    );

  const long = [];
  const short = [];
  for (let round = 0; round < ROUNDS; round += 1) {
    // Alternate which chat goes first, so neither always meets a freshly collected heap.
    for (const [count, into] of round % 2 === 0
      ? [
          [LONG, long],
          [SHORT, short],
        ]
      : [
          [SHORT, short],
          [LONG, long],
        ]) {
      into.push(await open(`${count} turns`, count));
      await open('2 turns', 2);
    }
  }
  const line = (count, runs) =>
    console.log(
      `chat switch, to a ${count}-turn chat: longest frame ${fmt(stats(runs.map((r) => r.longest)))} ms, ` +
        `every turn drawn after ${fmt(stats(runs.map((r) => r.drawnMs)))} ms`,
    );
  line(LONG, long);
  line(SHORT, short);
  console.log(
    `chat switch, longest frame to ${LONG} turns / to ${SHORT} turns: ` +
      `${fmt(stats(long.map((r, i) => r.longest / short[i].longest)))} (min / median / max of ${ROUNDS} rounds)`,
  );
} finally {
  await close();
}
