// Texts and bands of the context gauge.

export interface ContextChipUsage {
  prompt: number;
  completion: number;
  total: number;
}

/** Whole number with comma thousands separators, whatever the user's locale. */
export function groupThousands(n: number): string {
  const rounded = Math.round(n);
  const digits = String(Math.abs(rounded)).replace(/\B(?=(\d{3})+(?!\d))/g, ',');
  return rounded < 0 ? `-${digits}` : digits;
}

/** "0", a whole number below 1,000, else thousands: "3.2k", "124k". */
export function compactCount(n: number): string {
  if (!(n > 0)) return '0';
  if (n < 1000) return String(Math.round(n));
  const thousands = n / 1000;
  const text = thousands < 10 ? thousands.toFixed(1).replace(/\.0$/, '') : String(Math.round(thousands));
  return `${text}k`;
}

export function contextSummary(tokens: number, window: number, label: string, calibrated: boolean): string {
  const base = `${groupThousands(tokens)} / ${groupThousands(window)} (${label})`;
  return calibrated ? base : `${base} · estimate`;
}

export function contextTooltip(summary: string, usage: ContextChipUsage | undefined): string {
  if (!usage) return summary;
  return `${summary} · used: ${compactCount(usage.prompt)} in, ${compactCount(usage.completion)} out`;
}

export type PressureBand = 'at' | 'near';

export function pressureBand(ratio: number): PressureBand | null {
  if (ratio >= 1) return 'at';
  if (ratio >= 0.8) return 'near';
  return null;
}

export function pressureMessage(band: PressureBand, label: string): string {
  return band === 'at'
    ? `Context at limit — ${label} of the window in use. Compact or start a new chat.`
    : `Context near limit — ${label} of the window in use.`;
}

export type RingBand = 'full' | 'warning' | 'good';

export function ringBand(fraction: number): RingBand {
  if (fraction > 0.9) return 'full';
  if (fraction > 0.7) return 'warning';
  return 'good';
}
