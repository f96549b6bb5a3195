import { describe, expect, it } from 'vitest';
import { parseEmptySurfaces } from './demoEmpty';

describe('parseEmptySurfaces', () => {
  it.each([
    [undefined, []],
    [null, []],
    ['', []],
    ['skills', ['skills']],
    ['skills, ,agents,,connectors', ['skills', 'agents', 'connectors']],
    [' agents , skills ', ['agents', 'skills']],
    [',,,', []],
  ])('%j gives %j', (raw, expected) => {
    expect(parseEmptySurfaces(raw)).toEqual(expected);
  });
});
