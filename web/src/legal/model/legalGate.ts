// When the legal gate asks for the terms, and how an acceptance is recorded.
import type { FileSettings } from '../../api';

/**
 * No gate in demo mode, nor before the settings loaded: a gate whose acceptance cannot be saved
 * would lock the user out when the engine fails.
 */
export function shouldShowLegalGate(
  demoMode: boolean,
  settingsLoaded: boolean,
  acknowledgedAt: string | undefined,
): boolean {
  if (demoMode || !settingsLoaded) return false;
  return !acknowledgedAt;
}

/** The frame's settings document as far as an acceptance touches it. */
export interface AcceptanceTarget {
  settings: FileSettings | null;
  /** Keeps the changed document at once and saves all of it; a failed save is ignored. */
  update(change: (loaded: FileSettings) => FileSettings): void;
}

/** Records the acceptance now; a failed save brings the gate back at the next start. */
export function acceptLegalTerms(target: AcceptanceTarget, now: Date = new Date()): void {
  if (!target.settings) return;
  const acknowledgedAt = now.toISOString();
  target.update((loaded) => ({ ...loaded, ui: { ...loaded.ui, legalAcknowledgedAt: acknowledgedAt } }));
}
