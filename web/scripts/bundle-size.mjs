// Prints what the built page loads at start (JavaScript and CSS, raw and Brotli) and the size of
// the store the program embeds (every file of dist/, each Brotli-compressed as the shell does),
// then every file, largest first. Run by `make bench` after a build.
import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { dirname, join, normalize, relative } from 'node:path';
import { brotliCompressSync, constants } from 'node:zlib';

const dist = new URL('../dist/', import.meta.url).pathname;

function* files(dir) {
  for (const name of readdirSync(dir)) {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) yield* files(path);
    else yield path;
  }
}

const brotli = (bytes) =>
  brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY } }).length;

/** Relative references ("./x.js") among a chunk's static imports, or among every string it names. */
function references(code, { dynamicToo }) {
  const pattern = dynamicToo
    ? /["'`](\.{1,2}\/[^"'`]+\.(?:js|css))["'`]/g
    : /(?:from|import)\s*["'](\.{1,2}\/[^"']+\.js)["']/g;
  return [...code.matchAll(pattern)].map((match) => match[1]);
}

/**
 * The files a start loads: the page's own scripts and stylesheets, everything the entry names
 * (it only loads the boot chunk, so its dynamic imports count too), and their static imports.
 */
function initialFiles() {
  const html = readFileSync(join(dist, 'index.html'), 'utf8');
  const named = [...html.matchAll(/<(?:script[^>]*\ssrc|link[^>]*\shref)="\.\/([^"]+\.(?:js|css))"/g)].map((m) => m[1]);
  const found = new Set();
  const visit = (file, dynamicToo) => {
    if (found.has(file) || !existsSync(join(dist, file))) return;
    found.add(file);
    if (!file.endsWith('.js')) return;
    const code = readFileSync(join(dist, file), 'utf8');
    for (const ref of references(code, { dynamicToo })) visit(normalize(join(dirname(file), ref)), false);
  };
  for (const file of named) visit(file, file.endsWith('.js'));
  return found;
}

const rows = [...files(dist)].map((path) => {
  const bytes = readFileSync(path);
  return { file: relative(dist, path), raw: bytes.length, brotli: brotli(bytes) };
});
rows.sort((a, b) => b.raw - a.raw);

const kib = (n) => `${(n / 1024).toFixed(1)} KiB`.padStart(12);
const sum = (list) =>
  list.reduce((s, r) => ({ raw: s.raw + r.raw, brotli: s.brotli + r.brotli }), { raw: 0, brotli: 0 });
const line = (total, label) => console.log(`${kib(total.raw)} ${kib(total.brotli)}  ${label}`);

const initial = initialFiles();
const atStart = rows.filter((r) => initial.has(r.file));
console.log('         raw       brotli');
line(sum(atStart.filter((r) => r.file.endsWith('.js'))), 'initial JavaScript');
line(sum(atStart.filter((r) => r.file.endsWith('.css'))), 'initial CSS');
line(sum(rows), `embedded store (${rows.length} files)`);
console.log('');
for (const r of rows) line(r, `${initial.has(r.file) ? '* ' : '  '}${r.file}`);
console.log('(* loaded at start)');
