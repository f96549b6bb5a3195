import { afterEach, describe, expect, it, vi } from 'vitest';
import { readStoredTurns } from './storedTurns';

const freshId = () => 't-fresh';
const user = { id: 't-1', role: 'user', content: 'Why?' };

afterEach(() => {
  vi.restoreAllMocks();
});

describe('readStoredTurns', () => {
  it('gives the very same list when every turn has its shape', () => {
    const turns = [
      user,
      {
        id: 't-2',
        role: 'assistant',
        content: 'Because.',
        tools: [{ toolCallId: 'c', toolName: 'GetTable', args: { table: 'T001' }, result: 'rows' }],
        usage: { promptTokens: 1, completionTokens: 2, totalTokens: 3 },
        invite: { proposals: [{ kind: 'skill', id: 's', title: 'S', icon: '*' }], status: 'pending' },
      },
    ];
    expect(readStoredTurns(turns, freshId)).toBe(turns);
  });

  // Turns as a page that folded wrong events as sent stored them.
  it.each([
    [
      'a done whose text was a record',
      { id: 't-2', role: 'assistant', content: { a: 1 }, pending: false },
      { id: 't-2', role: 'assistant', content: '', pending: false },
    ],
    [
      'an error whose message was a record',
      { id: 't-2', role: 'assistant', content: 'part', error: { code: 1 }, pending: false },
      { id: 't-2', role: 'assistant', content: 'part', pending: false },
    ],
    [
      'a tool call without a name and with text for its arguments',
      {
        id: 't-2',
        role: 'assistant',
        content: 'x',
        tools: [
          { toolCallId: 'c1', toolName: null, args: '{"a":1}' },
          { toolCallId: 'c2', toolName: 'GetTable', args: { t: 1 } },
        ],
      },
      {
        id: 't-2',
        role: 'assistant',
        content: 'x',
        tools: [{ toolCallId: 'c2', toolName: 'GetTable', args: { t: 1 } }],
      },
    ],
    [
      'an invitation of proposals that are no records',
      { id: 't-2', role: 'assistant', content: '', invite: { proposals: [1, 'x'], status: 'pending' } },
      { id: 't-2', role: 'assistant', content: '' },
    ],
    [
      'a graph without a plan',
      { id: 't-2', role: 'assistant', content: '', graph: { runId: 'g', plan: null } },
      { id: 't-2', role: 'assistant', content: '' },
    ],
    ['a turn that is no record', 5, { id: 't-fresh', role: 'assistant', content: '' }],
    [
      'a turn without id or role',
      { content: 'kept', stopped: true },
      { id: 't-fresh', role: 'assistant', content: 'kept', stopped: true },
    ],
  ])('mends %s, keeping what has its shape, and says so', (_name, stored, mended) => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const read = readStoredTurns([user, stored], freshId);
    expect(read).toEqual([user, mended]);
    expect(read[0]).toBe(user);
    expect(() => JSON.stringify(read)).not.toThrow();
    expect(warn).toHaveBeenCalledWith(expect.stringMatching(/^chat tree: turn t-\w+ mended \(/));
  });

  it('reads a list it read before without looking again', () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const mended = readStoredTurns([{ id: 't-2', role: 'robot', content: '' }], freshId);
    expect(readStoredTurns(mended, freshId)).toBe(mended);
    expect(warn).toHaveBeenCalledTimes(1);
  });
});
