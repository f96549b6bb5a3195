import { describe, expect, it } from 'vitest';
import { afterSent } from './afterSent';

describe('what stays in a field once its text was sent', () => {
  it.each([
    ['the field as it was sent', 'Show the plants', 'Show the plants', ''],
    ['text typed behind it', 'Show the plants and the stores', 'Show the plants', 'and the stores'],
    ['a new line typed behind it', 'Show the plants\nthen the stores', 'Show the plants', 'then the stores'],
    ['the text typed over', 'Show the stores', 'Show the plants', 'Show the stores'],
    ['the text cut short', 'Show the', 'Show the plants', 'Show the'],
    ['a field emptied meanwhile', '', 'Show the plants', ''],
    ['nothing sent', 'typed later', '', 'typed later'],
  ])('%s', (_what, current, sent, stays) => {
    expect(afterSent(current, sent)).toBe(stays);
  });
});
