// Colours and labels of a graph run's strip and canvas.
import type { GraphNodeStatus, GraphPhase, GraphTurnState } from '../../api';

const ROLE_PALETTE = ['#2563eb', '#16a34a', '#d97706', '#9333ea', '#dc2626', '#0891b2', '#db2777', '#4b5563'];

/** A stable colour per role: an unsigned 32-bit hash over its UTF-16 code units. */
export function roleColor(role: string): string {
  let hash = 0;
  for (let i = 0; i < role.length; i++) hash = (Math.imul(hash, 31) + role.charCodeAt(i)) >>> 0;
  return ROLE_PALETTE[hash % ROLE_PALETTE.length];
}

const STATUS_COLORS: Readonly<Record<GraphNodeStatus, string>> = {
  pending: '#9ca3af',
  running: '#2563eb',
  succeeded: '#16a34a',
  failed: '#dc2626',
  skipped: '#6b7280',
  rejected: '#d97706',
};

export function statusColor(status: GraphNodeStatus): string {
  return STATUS_COLORS[status] ?? STATUS_COLORS.pending;
}

/**
 * A worker's border: the status colour around it and the role colour on its wider left edge. The
 * colours go in one declaration, so a status change can never repaint the left edge alone.
 */
export function workerBorder(
  status: GraphNodeStatus,
  role: string,
  leftWidth: number,
): { borderStyle: 'solid'; borderWidth: string; borderColor: string } {
  const around = statusColor(status);
  return {
    borderStyle: 'solid',
    borderWidth: `2px 2px 2px ${leftWidth}px`,
    borderColor: `${around} ${around} ${around} ${roleColor(role)}`,
  };
}

export const capitalized = (word: string) => `${word.charAt(0).toUpperCase()}${word.slice(1)}`;

/** The phases that have a chip, in run order; "created" comes before all of them. */
export const PHASE_CHIPS: readonly GraphPhase[] = ['plan', 'execute', 'verify', 'reduce', 'synthesize', 'done'];

export type PhaseChipState = 'past' | 'current' | 'later';

export function phaseChipState(chip: GraphPhase, current: GraphPhase): PhaseChipState {
  const at = PHASE_CHIPS.indexOf(current);
  const index = PHASE_CHIPS.indexOf(chip);
  if (at < 0 || index > at) return 'later';
  return index === at ? 'current' : 'past';
}

/** The visually hidden status of a run: its phase and its outcome so far. */
export function graphAnnouncement(state: Pick<GraphTurnState, 'phase' | 'status'>): string {
  return `${capitalized(state.phase)} — ${state.status ?? 'running'}`;
}
