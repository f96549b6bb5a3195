// The phase timeline of a coding run: the current phase with its neighbours as steps, and the
// phases further away folded into one "+N" chip on each side.
import { CODING_RUN_FORWARD_PHASES } from '../../api';

/** The steps of the timeline: the phases a run goes through in order. */
export const TIMELINE_PHASES = CODING_RUN_FORWARD_PHASES;

/** How many phases on each side of the current one are shown as steps. */
export const STEPPER_NEIGHBORS = 1;

export type StepState = 'done' | 'current' | 'todo';

export type TimelineItem =
  { type: 'step'; phase: string; state: StepState } | { type: 'chip'; side: 'before' | 'after'; count: number };

export interface Timeline {
  /** "Phase 6 of 12", or the phase itself when it is off the timeline. */
  position: string;
  /** "5 done"; none off the timeline. */
  done?: string;
  items: TimelineItem[];
}

export function chipLabel(count: number, side: 'before' | 'after'): string {
  return `${count} ${side} the current phase`;
}

export function chipTitle(count: number, side: 'before' | 'after'): string {
  return `${count} ${count === 1 ? 'phase' : 'phases'} ${side} the current phase`;
}

/**
 * A phase off the timeline (failed, cancelled, stale, paused) counts as past its end, but reads
 * as its own word with no current step: "Phase 13 of 12" would be nonsense, and which steps it
 * got through is not known from the phase.
 */
export function buildTimeline(phase: string): Timeline {
  const place = (TIMELINE_PHASES as readonly string[]).indexOf(phase);
  const onLine = place >= 0;
  const c = onLine ? place : TIMELINE_PHASES.length;
  const first = Math.max(0, c - STEPPER_NEIGHBORS);
  const last = Math.min(TIMELINE_PHASES.length - 1, c + STEPPER_NEIGHBORS);
  const items: TimelineItem[] = [];
  if (first > 0) items.push({ type: 'chip', side: 'before', count: first });
  for (let i = first; i <= last; i++) {
    const state: StepState = !onLine ? 'todo' : i < c ? 'done' : i === c ? 'current' : 'todo';
    items.push({ type: 'step', phase: TIMELINE_PHASES[i], state });
  }
  const after = TIMELINE_PHASES.length - 1 - last;
  if (after > 0) items.push({ type: 'chip', side: 'after', count: after });
  return onLine
    ? { position: `Phase ${c + 1} of ${TIMELINE_PHASES.length}`, done: `${c} done`, items }
    : { position: phase, items };
}
