import { afterAll, describe, expect, it } from 'vitest';
import type { Chat } from '../../api';
import { defaultCollapsed, groupChatsByRecency, groupOpen, parseGroupOverrides } from './chatGroups';

// A zone with a daylight-saving switch, so a 23-hour day is among the cases. Set before the
// tables below are built.
const zone = process.env.TZ;
process.env.TZ = 'Europe/Berlin';
afterAll(() => {
  if (zone === undefined) delete process.env.TZ;
  else process.env.TZ = zone;
});

const chat = (id: string, updatedAt?: string, createdAt?: string): Chat => ({
  id,
  title: id,
  turns: [],
  updatedAt,
  createdAt,
});
// 00:01 local time on 1 April 2026; summer time began on 29 March.
const now = () => new Date(2026, 3, 1, 0, 1);
const local = (month: number, day: number, hour = 12, minute = 0, year = 2026) =>
  new Date(year, month - 1, day, hour, minute).toISOString();

const keyOf = (id: string, chats: Chat[]) =>
  groupChatsByRecency(chats, now()).find((group) => group.chats.some((c) => c.id === id))?.key;

describe('groupChatsByRecency', () => {
  it.each([
    ['23:59 yesterday', local(3, 31, 23, 59), 'yesterday'],
    ['a future time', local(5, 1), 'today'],
    ['7 days back', local(3, 25), 'prev7'],
    ['8 days back, across the clock change', local(3, 24), 'prev30'],
    ['30 days back', local(3, 2), 'prev30'],
    ['31 days back', local(3, 1), '2026-03'],
    ['an unreadable time', 'not a time', '1970-01'],
  ])('%s', (_name, time, key) => {
    expect(keyOf('x', [chat('x', time)])).toBe(key);
  });

  it('places a chat without updatedAt by its createdAt', () => {
    expect(keyOf('x', [chat('x', undefined, local(3, 31, 8))])).toBe('yesterday');
  });

  it('orders groups, months newest first, and chats newest first with ties by id', () => {
    const groups = groupChatsByRecency(
      [
        chat('old', local(1, 10)),
        chat('b', local(4, 1, 0, 0)),
        chat('a', local(4, 1, 0, 0)),
        chat('late', local(4, 1, 0, 1)),
        chat('feb', local(2, 3)),
        chat('prev', local(3, 5)),
      ],
      now(),
    );
    expect(groups.map((g) => [g.key, g.chats.map((c) => c.id)])).toEqual([
      ['today', ['late', 'a', 'b']],
      ['prev30', ['prev']],
      ['2026-02', ['feb']],
      ['2026-01', ['old']],
    ]);
    expect(groups[2].label).toBe(
      new Date(2026, 1, 15, 12).toLocaleDateString(undefined, { month: 'long', year: 'numeric' }),
    );
  });

  it('gives no groups for no chats', () => {
    expect(groupChatsByRecency([], now())).toEqual([]);
  });
});

describe('open groups', () => {
  it.each([
    ['today', false],
    ['prev7', false],
    ['prev30', true],
    ['2025-11', true],
    ['2025-1', false],
  ])('%s collapsed by default: %s', (key, collapsed) => {
    expect(defaultCollapsed(key)).toBe(collapsed);
  });

  it('keeps the active chat group open whatever is stored', () => {
    const group = { key: 'prev30', label: 'Previous 30 Days', chats: [chat('a')] };
    expect(groupOpen(group, { prev30: false }, 'a')).toBe(true);
    expect(groupOpen(group, { prev30: false }, 'b')).toBe(false);
    expect(groupOpen(group, { prev30: true }, 'b')).toBe(true);
    expect(groupOpen(group, {}, 'b')).toBe(false);
  });

  it.each([
    [null, {}],
    ['{', {}],
    ['{"other":1}', {}],
    ['{"expanded":[true]}', {}],
    ['{"expanded":{"today":false,"prev30":true,"bad":"x"}}', { today: false, prev30: true }],
  ])('reads stored overrides %s', (stored, overrides) => {
    expect(parseGroupOverrides(stored)).toEqual(overrides);
  });
});
