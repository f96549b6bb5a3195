// A switch from a short chat to a 500-turn chat in Chromium (or, with `--webkit DRIVER`, in the
// program's WebKitGTK), beside the same switch to a 20-turn chat in the same page: the longest
// frame (animation frame to animation frame, so rendering, layout and paint all count) from the
// click until every turn is drawn, and the time until then. The 20-turn switch is watched for as
// many frames as the 500-turn one before it took, so a stall of the machine is as likely to fall
// into either. Rounds alternate between the two chats; every figure is min / median / max over
// the rounds, the ratios taken round by round.
import { openEngine } from './bench-engines.mjs';
import { startPreview } from './bench-support.mjs';
import { fmt, goal, stats } from './figures.mjs';

const LONG = 500;
const SHORT = 20;
const ROUNDS = 9;

const server = await startPreview(4197);

let page;
try {
  // The first chat, of two turns, is where every switch starts.
  page = await openEngine(`${server.base}conversation-test.html?demo&turns=2,${SHORT},${LONG}`, {
    width: 1400,
    height: 900,
  });
  await page.evaluate(
    () =>
      new Promise((resolve) => {
        const check = () =>
          globalThis.document.querySelector('.chat-row-title') ? resolve() : globalThis.requestAnimationFrame(check);
        check();
      }),
  );

  // Opens the chat titled `title` and watches the frames until its transcript holds `count` turns
  // and at least `watched` frames have gone by.
  const open = (title, count, watched = 0) =>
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
              resolve({ longest: Math.max(...frames), drawnMs, frames: frames.length });
            };
            globalThis.requestAnimationFrame(step);
          });
        }),
      { title, count, watched },
    );

  const long = [];
  const short = [];
  for (let round = 0; round < ROUNDS; round += 1) {
    long.push(await open(`${LONG} turns`, LONG));
    await open('2 turns', 2);
    short.push(await open(`${SHORT} turns`, SHORT, long.at(-1).frames));
    await open('2 turns', 2);
  }
  const line = (count, runs) =>
    console.log(
      `chat switch (${page.name}), to a ${count}-turn chat: longest frame ${fmt(stats(runs.map((r) => r.longest)))} ms, ` +
        `every turn drawn after ${fmt(stats(runs.map((r) => r.drawnMs)))} ms`,
    );
  line(LONG, long);
  line(SHORT, short);
  const ratio = (key) => stats(long.map((r, i) => r[key] / short[i][key]));
  const longest = ratio('longest');
  console.log(
    `chat switch (${page.name}), to ${LONG} turns / to ${SHORT} turns: longest frame ${fmt(longest)} ` +
      `(${goal(`chat switch (${page.name}), longest frame`, longest, 2)}), ` +
      `every turn drawn ${fmt(ratio('drawnMs'))} (min / median / max of ${ROUNDS} rounds)`,
  );
} finally {
  await page?.close();
  await server.close();
}
