// A long Markdown reply in Chromium (or, with `--webkit DRIVER`, in the program's WebKitGTK), drawn and laid out: the whole 1 MB reply at once (per 100 KB)
// and one streamed chunk appended to it, each beside the same text as static paragraphs, one per
// blank-line block (what the browser alone costs). Interleaved rounds; min / median / max and the ratio round by round.
// The goal is one frame (16.7 ms) per append and per 100 KB. Beside each append it times what a
// conversation reads again per chunk outside the Markdown (its report block, the context gauge),
// and within each append the first read of the grown reply, where the engine copies it into one string.
import { openEngine } from './bench-engines.mjs';
import { fmt, startPreview, stats } from './bench-support.mjs';

const ROUNDS = 9;
const WARMUP = 2;
const APPENDS = 40;
const MB = 1 << 20;
const PER_100KB = (100 * 1024) / MB;
const FRAME_MS = 1000 / 60;

const SECTION = [
  '## Pricing check for *customer 100045*',
  '',
  'The condition record `KNUMH=0000000123` of **PR00** is missing on PRD; see [the note](https://example.com/n).',
  'Unmatched markers stay text: 2 * 3 = 6, a lone [ bracket, a stray ` backtick, snake_case_name and **no close.',
  '- first *item* with `code`',
  '- second item [link](https://example.com/x) and * star',
  '3. numbered',
  '4. again **strong** text',
  '> a quotation with _emphasis_',
  '```abap',
  "SELECT * FROM a005 INTO TABLE @DATA(rows) WHERE kschl = 'PR00'.",
  '```',
  '',
].join('\n');
const REPLY = SECTION.repeat(Math.ceil(MB / SECTION.length)).slice(0, MB);
// Streamed chunks go on with the same text, 24 characters at a time: line ends, fences and blank
// lines arrive inside chunks as they do from a model.
const CHUNKS = Array.from({ length: APPENDS }, (_, i) => SECTION.repeat(4).slice(i * 24, i * 24 + 24));

const server = await startPreview(4196);

let page;
try {
  page = await openEngine(`${server.base}markdown-test.html?bench`, { width: 1200, height: 900 });
  // The page's script may still run after the load both engines wait for.
  await page.evaluate(
    () =>
      new Promise((resolve) => {
        const check = () =>
          '__orviaMarkdownBench' in globalThis ? resolve() : globalThis.requestAnimationFrame(check);
        check();
      }),
  );
  // The texts go to the page once; every round reads them there.
  await page.evaluate(
    (cases) => {
      globalThis.__orviaMarkdownBenchCases = cases;
    },
    { reply: REPLY, chunks: CHUNKS },
  );

  // One round in the page: the whole reply, then the appends; Markdown first or plain text first.
  const round = (markdownFirst) =>
    page.evaluate((markdownFirst) => {
      const bench = globalThis.__orviaMarkdownBench;
      const { reply, chunks } = globalThis.__orviaMarkdownBenchCases;
      const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
      const markdown = () => {
        const whole = bench.show(reply);
        const appends = chunks.map((chunk) => [bench.append(chunk), bench.joined(), bench.readChat()]);
        return {
          whole,
          append: median(appends.map(([ms]) => ms)),
          joined: median(appends.map(([, ms]) => ms)),
          readChat: median(appends.map(([, , ms]) => ms)),
        };
      };
      const plain = () => {
        const whole = bench.showPlain(reply);
        return { whole, append: median(chunks.map((chunk) => bench.appendPlain(chunk))) };
      };
      const first = markdownFirst ? markdown() : plain();
      const second = markdownFirst ? plain() : markdown();
      bench.clear();
      return markdownFirst ? { markdown: first, plain: second } : { markdown: second, plain: first };
    }, markdownFirst);

  const figures = {
    whole: [],
    wholePlain: [],
    wholeRatio: [],
    append: [],
    appendPlain: [],
    appendRatio: [],
    joined: [],
    readChat: [],
    readChatRatio: [],
  };
  for (let i = 0; i < WARMUP + ROUNDS; i++) {
    const { markdown, plain } = await round(i % 2 === 0);
    if (i < WARMUP) continue;
    figures.whole.push(markdown.whole * PER_100KB);
    figures.wholePlain.push(plain.whole * PER_100KB);
    figures.wholeRatio.push(markdown.whole / plain.whole);
    figures.append.push(markdown.append);
    figures.appendPlain.push(plain.append);
    figures.appendRatio.push(markdown.append / plain.append);
    figures.joined.push(markdown.joined);
    figures.readChat.push(markdown.readChat);
    figures.readChatRatio.push(markdown.readChat / markdown.append);
  }
  const verdict = (ms) => (ms <= FRAME_MS ? 'within one frame' : 'over one frame');
  console.log(`markdown, ${page.name}, ${ROUNDS} rounds after ${WARMUP} warm-up rounds (min / median / max):`);
  console.log(
    `markdown, whole 1 MB reply: ${fmt(stats(figures.whole))} ms per 100 KB (${verdict(stats(figures.whole).median)}) | static text ${fmt(stats(figures.wholePlain))} ms | ratio ${fmt(stats(figures.wholeRatio))}`,
  );
  console.log(
    `markdown, append at 1 MB: ${fmt(stats(figures.append))} ms (${verdict(stats(figures.append).median)}) | static text ${fmt(stats(figures.appendPlain))} ms | ratio ${fmt(stats(figures.appendRatio))}`,
  );
  console.log(
    `markdown, of the append, joining the grown reply into one string at its first read: ${fmt(stats(figures.joined))} ms`,
  );
  console.log(
    `markdown, the conversation's own reads per chunk at 1 MB (report block, context gauge): ${fmt(stats(figures.readChat))} ms | ratio to the append ${fmt(stats(figures.readChatRatio))}`,
  );
} finally {
  await page?.close();
  await server.close();
}
