// "2m ago" for a session row. Every step rounds, so 59 min 40 s already reads "1h ago".

/** The age of `at` (Unix milliseconds) at `now`; nothing for no time. */
export function relativeTime(at: number | undefined, now: number): string {
  if (at === undefined || !Number.isFinite(at)) return '';
  const seconds = Math.round((now - at) / 1000);
  if (seconds < 60) return 'just now';
  const minutes = Math.round(seconds / 60);
  if (minutes < 60) return `${minutes}m ago`;
  const hours = Math.round(minutes / 60);
  if (hours < 24) return `${hours}h ago`;
  return `${Math.round(hours / 24)}d ago`;
}
