import { readdirSync, readFileSync } from 'node:fs';
import { join, relative } from 'node:path';
import * as valibot from 'valibot';
import { describe, expect, it } from 'vitest';
import * as v from './schema';

const fields = { name: v.optional(v.string()) };
const schemas: [string, v.GenericSchema][] = [
  ['object', v.object(fields)],
  ['looseObject', v.looseObject(fields)],
  ['record', v.record(v.string(), v.unknown())],
  ['a schema omit made of an object', v.omit(v.object({ ...fields, kind: v.literal('x') }), ['kind'])],
  ['an optional object', v.optional(v.object(fields))],
];

describe('the client schemas of records', () => {
  it('exist because valibot itself takes a list for a record', () => {
    expect(valibot.safeParse(valibot.object(fields), []).success).toBe(true);
  });

  it.each(schemas)('%s refuses a list and takes a record', (_name, schema) => {
    for (const list of [[], [{}], [{ name: 'a' }]]) expect(v.safeParse(schema, list).success).toBe(false);
    expect(v.safeParse(schema, { name: 'a' })).toMatchObject({ success: true, output: { name: 'a' } });
    expect(schema['~standard'].validate([])).toMatchObject({ issues: [expect.anything()] });
  });

  it('keeps what omit left out, and its entries', () => {
    const omitted = v.omit(v.object({ ...fields, kind: v.literal('x') }), ['kind']);
    expect(v.safeParse(omitted, { name: 'a' }).success).toBe(true);
    expect(Object.keys(omitted.entries)).toEqual(['name']);
  });

  it('are the only valibot the source reaches (tests apart)', () => {
    const root = join(__dirname, '..', '..');
    const sources = (dir: string): string[] =>
      readdirSync(dir, { withFileTypes: true }).flatMap((entry) =>
        entry.isDirectory()
          ? sources(join(dir, entry.name))
          : /\.tsx?$/.test(entry.name)
            ? [join(dir, entry.name)]
            : [],
      );
    const importing = sources(root)
      .filter((file) => !/\.(test|bench)\.tsx?$/.test(file))
      .filter((file) => /(from\s+|import\s*\(\s*)['"]valibot['"]/.test(readFileSync(file, 'utf8')))
      .map((file) => relative(root, file));
    expect(importing).toEqual(['api/core/schema.ts']);
  });
});
