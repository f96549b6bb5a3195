// Recency groups of a workspace's chats, worked out from the current time on every redraw.
import type { Chat } from '../../api';

export interface ChatGroup {
  key: string;
  label: string;
  /** Newest first. */
  chats: Chat[];
}

const DAY_MS = 86_400_000;
const FIXED_GROUPS: readonly (readonly [key: string, label: string])[] = [
  ['today', 'Today'],
  ['yesterday', 'Yesterday'],
  ['prev7', 'Previous 7 Days'],
  ['prev30', 'Previous 30 Days'],
];
const MONTH_KEY = /^\d{4}-\d{2}$/;

/** "prev30" and the month groups start closed. */
export function defaultCollapsed(key: string): boolean {
  return key === 'prev30' || MONTH_KEY.test(key);
}

/** The chat's last change; a time that cannot be read counts as the start of 1970. */
function chatTime(chat: Chat): number {
  const time = Date.parse(chat.updatedAt ?? chat.createdAt ?? '');
  return Number.isNaN(time) ? 0 : time;
}

function localMidnight(time: number): number {
  const day = new Date(time);
  day.setHours(0, 0, 0, 0);
  return day.getTime();
}

function groupKey(time: number, today: number): string {
  // Rounded, so days of 23 or 25 hours still count as one.
  const daysBack = Math.round((today - localMidnight(time)) / DAY_MS);
  if (daysBack <= 0) return 'today';
  if (daysBack === 1) return 'yesterday';
  if (daysBack <= 7) return 'prev7';
  if (daysBack <= 30) return 'prev30';
  const date = new Date(time);
  return `${date.getFullYear()}-${String(date.getMonth() + 1).padStart(2, '0')}`;
}

function monthLabel(key: string): string {
  const [year, month] = key.split('-').map(Number);
  return new Date(year, month - 1, 15, 12).toLocaleDateString(undefined, { month: 'long', year: 'numeric' });
}

/** The non-empty groups in display order: the fixed ones, then months newest first. */
export function groupChatsByRecency(chats: readonly Chat[], now: Date): ChatGroup[] {
  const today = localMidnight(now.getTime());
  const byKey = new Map<string, { chat: Chat; time: number }[]>();
  for (const chat of chats) {
    const time = chatTime(chat);
    const key = groupKey(time, today);
    const list = byKey.get(key) ?? [];
    list.push({ chat, time });
    byKey.set(key, list);
  }
  const months = [...byKey.keys()].filter((key) => MONTH_KEY.test(key)).sort((a, b) => (a < b ? 1 : -1));
  const ordered: (readonly [string, string])[] = [
    ...FIXED_GROUPS.filter(([key]) => byKey.has(key)),
    ...months.map((key) => [key, monthLabel(key)] as const),
  ];
  return ordered.map(([key, label]) => ({
    key,
    label,
    chats: byKey
      .get(key)!
      .sort((a, b) => b.time - a.time || (a.chat.id < b.chat.id ? -1 : a.chat.id > b.chat.id ? 1 : 0))
      .map((entry) => entry.chat),
  }));
}

/** The stored open/closed choices of one workspace. */
export type GroupOverrides = Record<string, boolean>;

export const GROUP_STORAGE_PREFIX = 'orvia.chatGroups.';

/** Unreadable JSON or an entry without `expanded` gives no overrides. */
export function parseGroupOverrides(stored: string | null): GroupOverrides {
  if (!stored) return {};
  try {
    const expanded: unknown = (JSON.parse(stored) as { expanded?: unknown } | null)?.expanded;
    if (!expanded || typeof expanded !== 'object' || Array.isArray(expanded)) return {};
    return Object.fromEntries(Object.entries(expanded).filter(([, open]) => typeof open === 'boolean'));
  } catch {
    return {};
  }
}

/** Whether a group is shown open: the active chat's group always is. */
export function groupOpen(group: ChatGroup, overrides: GroupOverrides, activeChatId: string): boolean {
  if (group.chats.some((chat) => chat.id === activeChatId)) return true;
  return overrides[group.key] ?? !defaultCollapsed(group.key);
}
