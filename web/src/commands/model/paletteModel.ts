// The palette's pure parts: the record it lists, its filter and its recent views.

/** One row of a palette; also the connectors settings' record. */
export interface Command {
  id: string;
  label: string;
  /** Shown right-aligned and searched. */
  hint?: string;
  /** Extra search words, not shown. */
  keywords?: string;
  run(): void;
}

function isSubsequence(query: string, text: string): boolean {
  let at = 0;
  for (const char of text) {
    if (char === query[at]) at += 1;
    if (at === query.length) return true;
  }
  return at === query.length;
}

/** The commands whose search text holds the query as a subsequence, in the given order. */
export function filterCommands(commands: readonly Command[], query: string): readonly Command[] {
  const q = query.trim().toLowerCase();
  if (q === '') return commands;
  return commands.filter((command) =>
    isSubsequence(q, `${command.label} ${command.keywords ?? ''} ${command.hint ?? ''}`.toLowerCase()),
  );
}

/** The active row moved by `step`, kept within a list of `count` rows. */
export function clampActive(active: number, count: number, step = 0): number {
  return Math.max(0, Math.min(active + step, count - 1));
}
