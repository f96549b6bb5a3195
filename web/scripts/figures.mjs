// The summaries of a series of benchmark figures, for the browser benchmarks and the Vitest ones.

/** The figure at `fraction` of the way through the sorted figures (0.5: the median). */
export const quantile = (xs, fraction) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length * fraction)];
export const median = (xs) => quantile(xs, 0.5);

export const stats = (xs) => ({ min: Math.min(...xs), median: median(xs), max: Math.max(...xs) });
export const fmt = ({ min, median, max }) => `${min.toFixed(2)} / ${median.toFixed(2)} / ${max.toFixed(2)}`;

const missed = [];

/**
 * The words that set a figure beside its goal. A median past the goal is remembered, and the
 * benchmark then ends non-zero, naming every goal it missed.
 */
export function goal(what, { median }, atMost) {
  if (median <= atMost) return `goal at most ${atMost}`;
  if (missed.length === 0)
    process.on('exit', () => {
      for (const line of missed) console.log(`MISSED GOAL: ${line}`);
    });
  missed.push(`${what}: median ${median.toFixed(2)} over ${atMost}`);
  process.exitCode = 1;
  return `goal at most ${atMost}: MISSED`;
}
