// What the build in dist/ holds: the files a start loads, and the code the page loads later.
// Shared by the bundle's size budgets and the browser tests of later loads.
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { dirname, join, normalize } from 'node:path';

export const dist = new URL('../dist/', import.meta.url).pathname;

/** Relative references ("./x.js") among a chunk's static imports, or among every string it names. */
function references(code, { dynamicToo }) {
  const pattern = dynamicToo
    ? /["'`](\.{1,2}\/[^"'`]+\.(?:js|css))["'`]/g
    : /(?:from|import)\s*["'](\.{1,2}\/[^"']+\.js)["']/g;
  return [...code.matchAll(pattern)].map((match) => match[1]);
}

/**
 * The files a start loads, relative to dist/: the page's own scripts and stylesheets, everything
 * the entry names (it only loads the boot chunk, so its dynamic imports count too), and their
 * static imports.
 */
export function initialFiles() {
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

/**
 * The chunks the page loads after its start, by name (a file's name without its hash): every
 * script and stylesheet of dist/assets/ that a start does not load.
 */
export function laterChunks() {
  const initial = initialFiles();
  const names = readdirSync(join(dist, 'assets'))
    .filter((file) => /\.(?:js|css)$/.test(file) && !initial.has(`assets/${file}`))
    .map((file) => file.replace(/-[\w-]{8}\.(?:js|css)$/, ''));
  return [...new Set(names)].sort();
}
