import { describe, expect, it } from 'vitest';
import { messageOf, TransportError } from './errors';

describe('messageOf', () => {
  it.each<[string, unknown, string | undefined, string]>([
    ['an error keeps its message', new Error('boom'), undefined, 'boom'],
    ['an error keeps its message over the fallback', new Error('boom'), 'failed', 'boom'],
    ['a message-less error takes the fallback', new Error(''), 'failed', 'failed'],
    ['a message-less error without fallback names itself', new Error(''), undefined, 'Error'],
    ['a plain-text rejection is the message', 'not allowed', 'failed', 'not allowed'],
    ['an empty text takes the fallback', '', 'failed', 'failed'],
    ['an empty fallback is kept', undefined, '', ''],
    ['anything else without fallback reads as text', 42, undefined, '42'],
    ['nothing at all reads as text', null, undefined, 'null'],
  ])('%s', (_case, failure, fallback, text) => {
    expect(messageOf(failure, fallback)).toBe(text);
  });
});

// The text users read, spelt out so that a change to the constant shows here.
it('a transport error says the request did not reach the engine', () => {
  expect(new TransportError().message).toBe(
    'Could not reach the local Quarn service (transport error). The request did not reach the backend.',
  );
});
