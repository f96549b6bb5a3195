import { describe, expect, it } from 'vitest';
import { JSONLimitError, parseBoundedJSON } from './boundedJSON';

const nested = (depth: number) => '['.repeat(depth) + ']'.repeat(depth);
const small = { maxDepth: 3, maxStringLength: 8 };

describe('parseBoundedJSON', () => {
  it.each<[string, string, unknown]>([
    ['a record', '{"a":[1,{"b":"x"}]}', { a: [1, { b: 'x' }] }],
    ['a string at the length limit', '"12345678"', '12345678'],
    ['brackets and braces inside strings do not count', '["[[[[{{{{"]', ['[[[[{{{{']],
    ['an escaped quote does not end a string', '["a\\"[[[[b"]', ['a"[[[[b']],
    ['an escaped backslash before the quote ends it', '[["x\\\\"]]', [['x\\']]],
    ['nesting at the depth limit', nested(3), [[[]]]],
  ])('parses %s', (_name, text, value) => {
    expect(parseBoundedJSON(text, small)).toEqual(value);
  });

  it.each<[string, string]>([
    ['nesting one past the limit', nested(4)],
    ['a deep record', '{"a":{"b":{"c":{}}}}'],
    ['a string one past the limit', '"123456789"'],
    ['a string one past the limit with an escape in it', '["123\\"4567"]'],
  ])('refuses %s', (_name, text) => {
    expect(() => parseBoundedJSON(text, small)).toThrow(JSONLimitError);
  });

  it('refuses 100,000 levels and a 50 MB string under the default limits', () => {
    expect(() => parseBoundedJSON(nested(100_000))).toThrow(JSONLimitError);
    expect(() => parseBoundedJSON(`{"text":"${'x'.repeat(50 * 1024 * 1024)}"}`)).toThrow(JSONLimitError);
  });

  it.each(['', '{"a":', '"unended', 'not json'])('leaves text that is not JSON to the platform: %j', (text) => {
    expect(() => parseBoundedJSON(text)).toThrow(SyntaxError);
  });
});
