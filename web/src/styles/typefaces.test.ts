// @vitest-environment node
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';

// The stylesheets name their typefaces only through tokens that exist: a misspelt token falls
// back silently to the web view's default face.

const src = fileURLToPath(new URL('..', import.meta.url));

function* stylesheets(dir: string): Generator<string> {
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) yield* stylesheets(path);
    else if (entry.name.endsWith('.css')) yield path;
  }
}

const sheets = [...stylesheets(src)].map((path) => ({
  file: path.slice(src.length),
  css: readFileSync(path, 'utf8'),
}));
const defined = new Set(sheets.flatMap(({ css }) => [...css.matchAll(/(--[\w-]+)\s*:/g)].map((m) => m[1])));

/** Every custom property a `font` or `font-family` declaration reads, with its file. */
const fontTokens = sheets.flatMap(({ file, css }) =>
  [...css.matchAll(/(?:^|[;{\s])font(?:-family)?\s*:([^;}]*)/g)].flatMap((declaration) =>
    [...declaration[1].matchAll(/var\(\s*(--[\w-]+)/g)].map((use) => `${file}: ${use[1]}`),
  ),
);

describe('typeface tokens', () => {
  it('are read by the stylesheets', () => {
    expect(fontTokens.some((use) => use.endsWith('--sans'))).toBe(true);
    expect(fontTokens.some((use) => use.endsWith('--mono'))).toBe(true);
  });

  it('are all defined', () => {
    expect(fontTokens.filter((use) => !defined.has(use.slice(use.lastIndexOf(' ') + 1)))).toEqual([]);
  });
});
