// Prints the size of every file of the built bundle, raw and gzip-compressed, largest first.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join, relative } from 'node:path';
import { gzipSync } from 'node:zlib';

const dist = new URL('../dist/', import.meta.url).pathname;

function* files(dir) {
  for (const name of readdirSync(dir)) {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) yield* files(path);
    else yield path;
  }
}

const rows = [...files(dist)].map((path) => {
  const bytes = readFileSync(path);
  return { file: relative(dist, path), raw: bytes.length, gzip: gzipSync(bytes).length };
});
rows.sort((a, b) => b.raw - a.raw);
const total = rows.reduce((sum, r) => ({ raw: sum.raw + r.raw, gzip: sum.gzip + r.gzip }), { raw: 0, gzip: 0 });
const kib = (n) => `${(n / 1024).toFixed(1)} KiB`.padStart(12);
for (const r of rows) console.log(`${kib(r.raw)} ${kib(r.gzip)}  ${r.file}`);
console.log(`${kib(total.raw)} ${kib(total.gzip)}  total (${rows.length} files)`);
