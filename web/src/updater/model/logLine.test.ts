import { describe, expect, it } from 'vitest';
import { errorDetail, isAuthError } from './errors';
import { formatLogLine } from './logLine';

describe('log lines', () => {
  it('writes attributes in order, quoting only where needed', () => {
    expect(
      formatLogLine('update check failed', 'error', {
        op: 'check',
        err: 'HTTP 401 from host',
        empty: '',
        quote: 'a"b',
        eq: 'a=b',
        count: 3,
        tokenSet: false,
      }),
    ).toBe(
      'update check failed component=updater level=error op=check err="HTTP 401 from host" empty="" quote="a\\"b" eq="a=b" count=3 tokenSet=false',
    );
  });
});

describe('auth errors', () => {
  it.each([
    ['update check failed: HTTP 401', true],
    ['HTTP 403 Forbidden', true],
    ['code 4010', false],
    ['14030', false],
    ['HTTP 404', false],
  ])('%s → %s', (text, expected) => {
    expect(isAuthError(text)).toBe(expected);
  });

  it('adds the rejected-token detail only with a token stored', () => {
    expect(errorDetail('HTTP 401', true)).toBe('HTTP 401 — the saved token was rejected.');
    expect(errorDetail('HTTP 401', false)).toBe('HTTP 401');
    expect(errorDetail('HTTP 4010', true)).toBe('HTTP 4010');
  });
});
