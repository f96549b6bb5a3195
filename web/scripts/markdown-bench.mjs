// A long Markdown reply in Chromium (or, with `--webkit DRIVER`, in the program's WebKitGTK), drawn and laid out: the whole 1 MB reply at once (per 100 KB)
// and one streamed chunk appended to it, each beside the same text as static paragraphs, one per
// blank-line block (what the browser alone costs). Interleaved rounds; min / median / max and the ratio round by round.
// The goal is one frame (16.7 ms) per append and per 100 KB. Beside each append it times what a
// conversation reads again per chunk outside the Markdown (its report block, the context gauge),
// and within each append the first read of the grown reply, where the engine copies it into one string.
// Then a 1 MB code block beside 1 MB of prose: the same chunks of code appended to each (goal: the
// code block at most twice the prose), and the frames of each streamed on, one chunk a frame
// (goal: a median frame of the code block within 16.7 ms).
// Then inputs that make a backtracking parser go quadratic, 64 KB each, parsed beside a typical
// reply of the same length (goal: at most 3 times its time) and beside markdown-it's parse and
// render to HTML text; drawn beside markdown-it's HTML drawn under the same styles (goal: at most
// 3 times; a run of 64 KB without a space costs both the browser's line breaking, far more than
// either parser); and
// appends to a 1 MB table, list, quotation and paragraphs whose strong text or link label is still
// open, blocks without a blank line, beside a full markdown-it render of the same (goal: one frame
// per append).
import { openEngine } from './bench-engines.mjs';
import { startPreview } from './bench-support.mjs';
import { fmt, goal, stats } from './figures.mjs';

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

const CODE_LINES = [
  "SELECT * FROM a005 INTO TABLE @DATA(rows) WHERE kschl = 'PR00'.",
  'LOOP AT rows INTO DATA(row).',
  '  IF row-knumh IS INITIAL.',
  "    APPEND VALUE #( kunnr = row-kunnr msg = 'missing' ) TO missing.",
  '  ENDIF.',
  '',
  'ENDLOOP.',
].join('\n');
const PROSE_SECTION = SECTION.split('\n')
  .filter((line) => !line.startsWith('```') && !line.startsWith('SELECT'))
  .join('\n');
const upTo = (opener, body, size) => (opener + body.repeat(Math.ceil(size / body.length))).slice(0, size);
// Both end in a whole line, so the chunks go on as the next lines.
const CODE_BLOCK = `${upTo('```abap\n', `${CODE_LINES}\n`, MB).replace(/[^\n]*$/, '')}`;
const PROSE = `${upTo('', `${PROSE_SECTION}\n`, MB).replace(/[^\n]*$/, '')}`;
const chunksOf = (text, count) => Array.from({ length: count }, (_, i) => text.slice(i * 24, i * 24 + 24));
const CODE_CHUNKS = chunksOf(`${CODE_LINES}\n`.repeat(20), APPENDS);
const FRAMES = 60;
const FRAME_CHUNKS = chunksOf(`${CODE_LINES}\n`.repeat(40), FRAMES);

const PATHOLOGICAL_SIZE = 64 * 1024;
const repeated = (unit, size) => unit.repeat(Math.ceil(size / unit.length)).slice(0, size);
const PATHOLOGICAL = {
  'link openers without a target close': '[a](',
  'link targets without a close': '[a](b',
  'angle-bracket targets without a close': '[a](<b',
  'nested brackets': '[',
  'star openers without a partner': '*a ',
  'strong openers, one per line': '**a\n',
  'unclosed code spans': '`a ',
  'a long table': '| *1 | [2](x | `3 |\n',
  'a long list': '- item **x [y](\n',
};
const PATHOLOGICAL_TEXTS = Object.fromEntries(
  Object.entries(PATHOLOGICAL).map(([name, unit]) => [name, repeated(unit, PATHOLOGICAL_SIZE)]),
);
const TYPICAL = repeated(SECTION, PATHOLOGICAL_SIZE);
const LONG_BLOCKS = {
  '1 MB table':
    `| order | customer | status |\n|---|---|---|\n${repeated('| 4711 | **100045** | [open](https://example.com/o) |\n', MB)}`.replace(
      /[^\n]*$/,
      '',
    ),
  '1 MB list': repeated('- item with *emphasis*, `code` and [a link](https://example.com/x)\n', MB).replace(
    /[^\n]*$/,
    '',
  ),
  '1 MB quotation': repeated(
    '> quoted words with *emphasis*, `code` and [a link](https://example.com/x)\n',
    MB,
  ).replace(/[^\n]*$/, ''),
  '1 MB paragraph with strong text left open':
    `**Open ${repeated('words of the reply with *emphasis* and `code`\n', MB)}`.replace(/[^\n]*$/, ''),
  '1 MB paragraph with a link label left open':
    `[Open ${repeated('words of the reply with *emphasis* and `code`\n', MB)}`.replace(/[^\n]*$/, ''),
};
const LONG_CHUNKS = {
  '1 MB table': chunksOf('| 4712 | **100046** | [closed](https://example.com/c) |\n'.repeat(30), APPENDS),
  '1 MB list': chunksOf('- another item with **strong** text\n'.repeat(30), APPENDS),
  '1 MB quotation': chunksOf('> another quoted line with _emphasis_\n'.repeat(30), APPENDS),
  '1 MB paragraph with strong text left open': chunksOf(
    'more words of the reply, *still* strong\n'.repeat(30),
    APPENDS,
  ),
  '1 MB paragraph with a link label left open': chunksOf(
    'more words of the reply, *still* in the label\n'.repeat(30),
    APPENDS,
  ),
};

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
    {
      reply: REPLY,
      chunks: CHUNKS,
      code: CODE_BLOCK,
      prose: PROSE,
      codeChunks: CODE_CHUNKS,
      frameChunks: FRAME_CHUNKS,
      pathological: PATHOLOGICAL_TEXTS,
      typical: TYPICAL,
      longBlocks: LONG_BLOCKS,
      longChunks: LONG_CHUNKS,
    },
  );

  // One round of the pathological inputs: each parsed beside a typical reply of the same length and
  // markdown-it's parse (the median of a few, a parse of 64 KB is short), then drawn beside
  // markdown-it's HTML drawn: a drawn input costs mostly the browser's layout of the same elements.
  const pathologicalRound = (oursFirst) =>
    page.evaluate((oursFirst) => {
      const bench = globalThis.__orviaMarkdownBench;
      const { pathological, typical } = globalThis.__orviaMarkdownBenchCases;
      const median = (time) => {
        const times = Array.from({ length: 5 }, time).sort((a, b) => a - b);
        return times[2];
      };
      const inOrder = (ours, peer) => {
        if (oursFirst) {
          const first = ours();
          return [first, peer()];
        }
        const first = peer();
        return [ours(), first];
      };
      const typicalParse = median(() => bench.parse(typical));
      const figures = {};
      for (const [name, text] of Object.entries(pathological)) {
        const [parse, peerParse] = inOrder(
          () => median(() => bench.parse(text)),
          () => median(() => bench.parseMarkdownIt(text)),
        );
        const [drawn, peerDrawn] = inOrder(
          () => bench.show(text),
          () => bench.showMarkdownIt(text),
        );
        figures[name] = { parse, peerParse, typicalParse, drawn, peerDrawn };
      }
      bench.clear();
      return figures;
    }, oursFirst);

  // One round of the long blocks: the appends, then one full markdown-it render of the same block.
  const longBlockRound = () =>
    page.evaluate(() => {
      const bench = globalThis.__orviaMarkdownBench;
      const { longBlocks, longChunks } = globalThis.__orviaMarkdownBenchCases;
      const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
      const figures = {};
      for (const [name, text] of Object.entries(longBlocks)) {
        bench.show(text);
        const append = median(longChunks[name].map((chunk) => bench.append(chunk)));
        figures[name] = { append, peer: bench.showMarkdownIt(text) };
      }
      bench.clear();
      return figures;
    });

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

  // One round of the code block and the prose, in the given order: the appends, then streaming on.
  const codeRound = (codeFirst) =>
    page.evaluate(async (codeFirst) => {
      const bench = globalThis.__orviaMarkdownBench;
      const { code, prose, codeChunks, frameChunks } = globalThis.__orviaMarkdownBenchCases;
      const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
      const run = async (text) => {
        bench.show(text);
        const append = median(codeChunks.map((chunk) => bench.append(chunk)));
        bench.show(text);
        return { append, frames: await bench.streamFrames(frameChunks) };
      };
      const first = await run(codeFirst ? code : prose);
      const second = await run(codeFirst ? prose : code);
      bench.clear();
      return codeFirst ? { code: first, prose: second } : { code: second, prose: first };
    }, codeFirst);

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
    code: [],
    prose: [],
    codeRatio: [],
    codeFrames: [],
    proseFrames: [],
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
  for (let i = 0; i < WARMUP + ROUNDS; i++) {
    const { code, prose } = await codeRound(i % 2 === 0);
    if (i < WARMUP) continue;
    figures.code.push(code.append);
    figures.prose.push(prose.append);
    figures.codeRatio.push(code.append / prose.append);
    figures.codeFrames.push(...code.frames);
    figures.proseFrames.push(...prose.frames);
  }
  const pathological = {};
  for (let i = 0; i < WARMUP + ROUNDS; i++) {
    const round = await pathologicalRound(i % 2 === 0);
    if (i < WARMUP) continue;
    for (const [name, r] of Object.entries(round)) {
      pathological[name] ??= {
        parse: [],
        typical: [],
        typicalRatio: [],
        peer: [],
        drawn: [],
        peerDrawn: [],
        drawnRatio: [],
      };
      const f = pathological[name];
      f.parse.push(r.parse);
      f.typical.push(r.typicalParse);
      f.typicalRatio.push(r.parse / r.typicalParse);
      f.peer.push(r.peerParse);
      f.drawn.push(r.drawn);
      f.peerDrawn.push(r.peerDrawn);
      f.drawnRatio.push(r.drawn / r.peerDrawn);
    }
  }
  const longBlocks = {};
  for (let i = 0; i < WARMUP + ROUNDS; i++) {
    const round = await longBlockRound();
    if (i < WARMUP) continue;
    for (const [name, { append, peer }] of Object.entries(round)) {
      longBlocks[name] ??= { append: [], peer: [], ratio: [] };
      longBlocks[name].append.push(append);
      longBlocks[name].peer.push(peer);
      longBlocks[name].ratio.push(append / peer);
    }
  }
  const where = `markdown (${page.name})`;
  const frameGoal = (what, figures) => goal(`${where}, ${what}`, stats(figures), Number(FRAME_MS.toFixed(1)));
  // Frame times are whole display frames, read through a clock coarsened to 0.1 ms: one frame, none
  // skipped, is under one and a half.
  const frameSkipGoal = (what, figures) =>
    goal(`${where}, ${what}`, stats(figures), Number((1.5 * FRAME_MS).toFixed(1)));
  console.log(`markdown, ${page.name}, ${ROUNDS} rounds after ${WARMUP} warm-up rounds (min / median / max):`);
  console.log(
    `markdown, whole 1 MB reply: ${fmt(stats(figures.whole))} ms per 100 KB (${frameGoal('whole reply per 100 KB', figures.whole)} ms) | static text ${fmt(stats(figures.wholePlain))} ms | ratio ${fmt(stats(figures.wholeRatio))}`,
  );
  console.log(
    `markdown, append at 1 MB: ${fmt(stats(figures.append))} ms (${frameGoal('append at 1 MB', figures.append)} ms) | static text ${fmt(stats(figures.appendPlain))} ms | ratio ${fmt(stats(figures.appendRatio))}`,
  );
  console.log(
    `markdown, of the append, joining the grown reply into one string at its first read: ${fmt(stats(figures.joined))} ms`,
  );
  console.log(
    `markdown, the conversation's own reads per chunk at 1 MB (report block, context gauge): ${fmt(stats(figures.readChat))} ms | ratio to the append ${fmt(stats(figures.readChatRatio))}`,
  );
  console.log(
    `markdown, append to a 1 MB code block: ${fmt(stats(figures.code))} ms | to 1 MB of prose ${fmt(stats(figures.prose))} ms | ratio ${fmt(stats(figures.codeRatio))} (${goal(`${where}, append to a code block`, stats(figures.codeRatio), 2)})`,
  );
  console.log(
    `markdown, a 1 MB code block streamed on, one chunk a frame: frames of ${fmt(stats(figures.codeFrames))} ms (${frameSkipGoal('code block streamed on', figures.codeFrames)} ms) | 1 MB of prose ${fmt(stats(figures.proseFrames))} ms`,
  );
  for (const [name, f] of Object.entries(pathological)) {
    console.log(
      `markdown, parse of ${PATHOLOGICAL_SIZE / 1024} KB of ${name}: ${fmt(stats(f.parse))} ms | typical reply ${fmt(stats(f.typical))} ms | ` +
        `ratio ${fmt(stats(f.typicalRatio))} (${goal(`${where}, parse of ${name}`, stats(f.typicalRatio), 3)}) | ` +
        `markdown-it ${fmt(stats(f.peer))} ms`,
    );
    console.log(
      `markdown, ${name} drawn: ${fmt(stats(f.drawn))} ms | markdown-it's HTML drawn ${fmt(stats(f.peerDrawn))} ms | ` +
        `ratio ${fmt(stats(f.drawnRatio))} (${goal(`${where}, ${name} drawn`, stats(f.drawnRatio), 3)})`,
    );
  }
  for (const [name, f] of Object.entries(longBlocks)) {
    console.log(
      `markdown, append to a ${name}: ${fmt(stats(f.append))} ms (${frameGoal(`append to a ${name}`, f.append)} ms) | ` +
        `full markdown-it render ${fmt(stats(f.peer))} ms | ratio ${fmt(stats(f.ratio))}`,
    );
  }
} finally {
  await page?.close();
  await server.close();
}
