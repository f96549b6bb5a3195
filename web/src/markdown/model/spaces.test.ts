import { describe, expect, it } from 'vitest';
import { parseInline } from './inline';
import { keepsSpaces } from './spaces';

describe('keepsSpaces', () => {
  it.each([
    ['words and single spaces', 'a b c', false],
    ['line feeds', 'a\nb\nc', false],
    ['a single space at a line end, which hangs unseen', 'a \nb ', false],
    ['no-break spaces, which never collapse', 'a\u00a0\u00a0b', false],
    ['inline elements between single spaces', 'a **b** *c* `d e` [f g](https://e.com) h', false],
    ['two spaces', 'a  b', true],
    ['a tab', 'a\tb', true],
    ['a carriage return', 'a\r\nb', true],
    ['a space at the start', ' a', true],
    ['a space at a line start', 'a\n b', true],
    ['two spaces at a line end', 'a  \nb', true],
    ['two spaces across an element', 'a **b ** c', true],
    ['two spaces in inline code', 'a `b  c` d', true],
    ['a space at a line start inside strong text', 'a\n** b**', true],
    ['two spaces in a link label', '[a  b](https://e.com)', true],
  ])('%s', (_name, text, keeps) => {
    expect(keepsSpaces(parseInline(text))).toBe(keeps);
  });
});
