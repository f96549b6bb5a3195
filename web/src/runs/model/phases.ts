// The phases that end a coding run; every other phase counts as in flight.

export const CODING_RUN_TERMINAL: ReadonlySet<string> = new Set(['completed', 'failed', 'cancelled', 'stale']);

export function isTerminalPhase(phase: string | undefined): boolean {
  return phase !== undefined && CODING_RUN_TERMINAL.has(phase);
}
