// The folders of src/ import one another without a circle: the lint's layers order the shared
// folders, and this holds the areas among themselves, lazy imports too (import-x/no-cycle sees
// circles of files only).
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join, relative, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import ts from 'typescript';
import { describe, expect, it } from 'vitest';

const SRC = fileURLToPath(new URL('./src', import.meta.url));
const TEST_CODE = /\.(test|bench)\.tsx?$/;
const OUTSIDE = new Set(['testPages', 'testing']);

/** The folder (or top-level file) of src/ a path lies in. */
const folderOf = (path: string) =>
  relative(SRC, path)
    .split(sep)[0]
    .replace(/\.tsx?$/, '');

/** Which folders each folder's product code imports, static and lazy imports alike. */
function folderImports(): Map<string, Set<string>> {
  const edges = new Map<string, Set<string>>();
  const files = readdirSync(SRC, { recursive: true, encoding: 'utf8' }).filter(
    (name) => /\.tsx?$/.test(name) && !TEST_CODE.test(name),
  );
  for (const name of files) {
    const path = join(SRC, name);
    const from = folderOf(path);
    if (OUTSIDE.has(from)) continue;
    const { importedFiles } = ts.preProcessFile(readFileSync(path, 'utf8'), true, true);
    for (const { fileName } of importedFiles) {
      if (!fileName.startsWith('.')) continue;
      const to = folderOf(resolve(dirname(path), fileName));
      if (to !== from && !to.startsWith('..')) edges.set(from, (edges.get(from) ?? new Set()).add(to));
    }
  }
  return edges;
}

/** A circle through `start`, as the folders along it, or null. */
function circleThrough(edges: Map<string, Set<string>>, start: string): string[] | null {
  const seen = new Set<string>();
  const walk = (at: string, path: string[]): string[] | null => {
    for (const next of edges.get(at) ?? []) {
      if (next === start) return [...path, next];
      if (seen.has(next)) continue;
      seen.add(next);
      const found = walk(next, [...path, next]);
      if (found) return found;
    }
    return null;
  };
  return walk(start, [start]);
}

describe('the folders of src/', () => {
  const edges = folderImports();

  it('are read: the frame imports areas and the shared folders', () => {
    expect([...(edges.get('frame') ?? [])]).toEqual(expect.arrayContaining(['chat', 'settings', 'ui', 'flags']));
  });

  it.each([...edges.keys()].sort())('import no circle through %s', (folder) => {
    expect(circleThrough(edges, folder)).toBeNull();
  });
});
