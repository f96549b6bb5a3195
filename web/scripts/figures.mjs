// The summaries of a series of benchmark figures, for the browser benchmarks and the Vitest ones.

/** The figure at `fraction` of the way through the sorted figures (0.5: the median). */
export const quantile = (xs, fraction) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length * fraction)];
export const median = (xs) => quantile(xs, 0.5);

export const stats = (xs) => ({ min: Math.min(...xs), median: median(xs), max: Math.max(...xs) });
export const fmt = ({ min, median, max }) => `${min.toFixed(2)} / ${median.toFixed(2)} / ${max.toFixed(2)}`;
