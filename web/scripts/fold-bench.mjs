// A reply of 10,000 chat events through the send pipeline in Chromium (stream reader, fold into
// the pending turn, the turn written into the chat tree, effects), beside a bare JSON.parse loop
// over the same data lines, in 16 KiB chunks and one chunk per event, with no and with 500
// earlier turns. Interleaved rounds; min / median / max and the ratio round by round. Beside them
// the bare reader (the same chunks read and nothing done with them) and what the pipeline adds to
// it, against the bare parse: with one chunk per event the reads alone cost several parses.
import { previewInChromium } from './bench-support.mjs';
import { fmt, stats } from './figures.mjs';

const ROUNDS = 21;
const WARMUP = 5;

const { base, browser, close } = await previewInChromium(4195);

try {
  const page = await browser.newPage();
  await page.goto(`${base}fold-bench.html`);
  await page.waitForFunction(() => globalThis.__orviaFoldRound !== undefined);
  console.log(`fold, Chromium, 10,000 events, ${ROUNDS} rounds after ${WARMUP} warm-up rounds (min / median / max):`);
  for (const earlier of [0, 500]) {
    const figures = {};
    for (let i = 0; i < WARMUP + ROUNDS; i++) {
      const round = await page.evaluate(([n, first]) => globalThis.__orviaFoldRound(n, first), [earlier, i % 2 === 0]);
      if (i < WARMUP) continue;
      for (const [name, { pipeline, bare, reader }] of Object.entries(round)) {
        figures[name] ??= { pipeline: [], bare: [], ratio: [], reader: [], added: [] };
        figures[name].pipeline.push(pipeline);
        figures[name].bare.push(bare);
        figures[name].ratio.push(pipeline / bare);
        figures[name].reader.push(reader);
        figures[name].added.push((pipeline - reader) / bare);
      }
    }
    for (const [name, f] of Object.entries(figures)) {
      console.log(
        `fold, ${earlier} earlier turns, chunks=${name}: pipeline ${fmt(stats(f.pipeline))} ms | bare JSON.parse ${fmt(stats(f.bare))} ms | ratio ${fmt(stats(f.ratio))} | bare reader ${fmt(stats(f.reader))} ms | (pipeline - reader) / bare ${fmt(stats(f.added))}`,
      );
    }
  }
} finally {
  await close();
}
