// Prints what the built page loads at start (JavaScript and CSS, raw and Brotli) and the size of
// the store the program embeds (every file of dist/, each Brotli-compressed as the shell's
// asset-table generator does it), then every file, largest first, the characters of the built
// scripts that a typeface subset left out of the build would have drawn (those would fall back to
// another face), and any embedded font file that no face uses. Each of the first two is judged
// against its budget, and a passed budget ends the run with a failure. Run by `make test` and
// `make bench` after a build.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join, relative } from 'node:path';
import { brotliCompressSync, constants } from 'node:zlib';
import { dist, initialFiles } from './builtFiles.mjs';

const modules = new URL('../node_modules/', import.meta.url).pathname;

function* files(dir) {
  for (const name of readdirSync(dir)) {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) yield* files(path);
    else yield path;
  }
}

// The generator's settings: the highest quality, the default window, the generic mode.
const brotli = (bytes) =>
  brotliCompressSync(bytes, {
    params: {
      [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
      [constants.BROTLI_PARAM_LGWIN]: constants.BROTLI_DEFAULT_WINDOW,
      [constants.BROTLI_PARAM_MODE]: constants.BROTLI_MODE_GENERIC,
    },
  }).length;

const rows = [...files(dist)].map((path) => {
  const bytes = readFileSync(path);
  return { file: relative(dist, path), raw: bytes.length, brotli: brotli(bytes) };
});
rows.sort((a, b) => b.raw - a.raw);

const kib = (n) => `${(n / 1024).toFixed(1)} KiB`.padStart(12);
const sum = (list) =>
  list.reduce((s, r) => ({ raw: s.raw + r.raw, brotli: s.brotli + r.brotli }), { raw: 0, brotli: 0 });
const line = (total, label) => console.log(`${kib(total.raw)} ${kib(total.brotli)}  ${label}`);

// The reference build of the asset table: its main script and its whole store, compressed.
const REFERENCE_MAIN_SCRIPT = 916_474;
const REFERENCE_STORE = 4_260_270;

const initial = initialFiles();
const atStart = rows.filter((r) => initial.has(r.file));
console.log('         raw       brotli');
line(sum(atStart.filter((r) => r.file.endsWith('.js'))), 'initial JavaScript');
line(sum(atStart.filter((r) => r.file.endsWith('.css'))), 'initial CSS');
line(sum(rows), `embedded store (${rows.length} files)`);
// What the first screen may load and the program may embed, as shares of the reference build.
const BUDGETS = [
  {
    label: 'initial JavaScript',
    bytes: sum(atStart.filter((r) => r.file.endsWith('.js'))).raw,
    reference: 'the reference main script',
    of: REFERENCE_MAIN_SCRIPT,
    budget: 0.4,
  },
  {
    label: 'embedded store',
    bytes: sum(rows).brotli,
    reference: 'the reference store',
    of: REFERENCE_STORE,
    budget: 0.15,
  },
];
const passed = BUDGETS.filter(({ bytes, of, budget }) => bytes > of * budget);
for (const { label, bytes, reference, of, budget } of BUDGETS) {
  const verdict = bytes > of * budget ? 'OVER BUDGET' : 'within budget';
  console.log(
    `${label} ${bytes} B: ${(bytes / of).toFixed(3)}x ${reference} (budget ${budget.toFixed(2)}x): ${verdict}`,
  );
}
console.log('');
for (const r of rows) line(r, `${initial.has(r.file) ? '* ' : '  '}${r.file}`);
console.log('(* loaded at start)');

/** Code-point ranges of a stylesheet's @font-face rules for `family`, one list per face. */
function faceRanges(css, family) {
  const faces = [...css.matchAll(/@font-face\s*{([^}]*)}/g)].map((m) => m[1]);
  return faces
    .filter((face) => new RegExp(`font-family:\\s*'?${family}'?\\s*;`).test(face))
    .map((face) =>
      (face.match(/unicode-range:([^;]*)/)?.[1] ?? 'U+0-10FFFF').split(',').map((part) => {
        const [from, to = from] = part.trim().replace('U+', '').split('-');
        return [parseInt(from.replace(/\?/g, '0'), 16), parseInt(to.replace(/\?/g, 'f'), 16)];
      }),
    );
}

const covers = (faces, cp) => faces.some((ranges) => ranges.some(([a, b]) => cp >= a && cp <= b));
const builtCSS = rows
  .filter((r) => r.file.endsWith('.css'))
  .map((r) => readFileSync(join(dist, r.file), 'utf8'))
  .join('');
const builtText = rows
  .filter((r) => r.file.endsWith('.js'))
  .map((r) => readFileSync(join(dist, r.file), 'utf8'))
  .join('');
for (const [stylesheet, family] of [
  ['@fontsource-variable/inter/wght.css', 'Inter Variable'],
  ['@fontsource/jetbrains-mono/400.css', 'JetBrains Mono'],
]) {
  const shipped = faceRanges(builtCSS, family);
  const offered = faceRanges(readFileSync(join(modules, stylesheet), 'utf8'), family);
  const lost = new Set();
  for (const ch of builtText) {
    const cp = ch.codePointAt(0);
    if (!covers(shipped, cp) && covers(offered, cp)) lost.add(`${ch} U+${cp.toString(16).toUpperCase()}`);
  }
  console.log(
    `${family}: ${lost.size === 0 ? 'no character of the scripts needs a subset that is not shipped' : `falls back for ${[...lost].join(', ')}`}`,
  );
}

// Every embedded font file is the source of a face of the built stylesheets.
const fontFiles = rows.filter((r) => /\.(?:woff2?|ttf|otf)$/.test(r.file)).map((r) => r.file);
const unnamed = fontFiles.filter((file) => !builtCSS.includes(file.slice(file.lastIndexOf('/') + 1)));
console.log(
  unnamed.length === 0
    ? `fonts: ${fontFiles.length} files, each the source of a face of the built stylesheets`
    : `fonts: no face of the built stylesheets uses ${unnamed.join(', ')}`,
);

if (passed.length > 0) {
  console.error(`over budget: ${passed.map((b) => b.label).join(', ')}`);
  process.exit(1);
}
