// The Vitest benchmarks time a piece of the program beside a reference in interleaved rounds:
// each round runs both, the order swapped every round, so that the machine's load and drift fall
// on both alike. They print min / median / max per call of each and of the ratio round by round.
import { bench } from 'vitest';
import { fmt, stats } from '../../scripts/figures.mjs';

export interface Timed {
  label: string;
  /** One call; a promise is awaited. */
  run: () => unknown;
}

const ROUNDS = 15;
const WARMUP = 2;
/** Each side of a round calls its code about this long. */
const SIDE_MS = 100;

/** Milliseconds per call over `calls` calls. */
async function perCall(timed: Timed, calls: number): Promise<number> {
  const started = performance.now();
  for (let i = 0; i < calls; i++) {
    const result = timed.run();
    if (result instanceof Promise) await result;
  }
  return (performance.now() - started) / calls;
}

/** As many calls as take about `SIDE_MS`, from one timed call. */
async function callsPerSide(timed: Timed): Promise<number> {
  const once = await perCall(timed, 1);
  return Math.max(1, Math.round(SIDE_MS / Math.max(once, 0.001)));
}

/** One Vitest benchmark task that runs the rounds once and prints their figures under `title`. */
export function benchInRounds(title: string, program: Timed, reference: Timed): void {
  bench(
    title,
    async () => {
      const calls = { program: await callsPerSide(program), reference: await callsPerSide(reference) };
      const figures = { program: [] as number[], reference: [] as number[], ratio: [] as number[] };
      for (let round = 0; round < WARMUP + ROUNDS; round++) {
        const first = round % 2 === 0;
        const a = first ? await perCall(program, calls.program) : 0;
        const b = await perCall(reference, calls.reference);
        const ms = first ? a : await perCall(program, calls.program);
        if (round < WARMUP) continue;
        figures.program.push(ms);
        figures.reference.push(b);
        figures.ratio.push(ms / b);
      }
      console.log(`${title}, ${ROUNDS} rounds after ${WARMUP} warm-up rounds (min / median / max):`);
      console.log(
        `${title}: ${program.label} ${fmt(stats(figures.program))} ms | ${reference.label} ${fmt(stats(figures.reference))} ms | ratio ${fmt(stats(figures.ratio))}`,
      );
    },
    { iterations: 1, warmupIterations: 0, time: 0, warmupTime: 0 },
  );
}
