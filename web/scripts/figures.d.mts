export interface Summary {
  min: number;
  median: number;
  max: number;
}
export function quantile(xs: readonly number[], fraction: number): number;
export function median(xs: readonly number[]): number;
export function stats(xs: readonly number[]): Summary;
export function fmt(summary: Summary): string;
export function goal(what: string, summary: Summary, atMost: number): string;
