// The brief's five phases as the strip shows them; the phase only moves forward, so every
// phase before the session's is done.
import type { BriefPhase } from '../../api';

export const BRIEF_PHASES: readonly { phase: BriefPhase; label: string }[] = [
  { phase: 'discovery', label: 'Discovery' },
  { phase: 'requirements', label: 'Requirements' },
  { phase: 'acceptance', label: 'Acceptance' },
  { phase: 'design-ready', label: 'Design-ready' },
  { phase: 'implementation', label: 'Implementation' },
];

export type PhaseMark = 'done' | 'active' | 'pending';

export function phaseMark(phase: BriefPhase, current: BriefPhase): PhaseMark {
  const at = BRIEF_PHASES.findIndex((entry) => entry.phase === phase);
  const currentAt = BRIEF_PHASES.findIndex((entry) => entry.phase === current);
  if (at === currentAt) return 'active';
  return at < currentAt ? 'done' : 'pending';
}
