import { useState } from 'react';
import { formatContextLabel } from '../chat/views';
import {
  contextSummary,
  contextTooltip,
  pressureBand,
  pressureMessage,
  ringBand,
  type ContextChipUsage,
  type PressureBand,
} from './model/contextGauge';

export interface ContextRingProps {
  /** Share of the window in use; capped at 1. */
  fraction: number;
  size?: number;
}

const RADIUS = 10;
const CIRCUMFERENCE = 2 * Math.PI * RADIUS;

export function ContextRing({ fraction, size = 14 }: ContextRingProps) {
  if (!Number.isFinite(fraction) || fraction < 0) return null;
  const shown = Math.min(fraction, 1);
  return (
    <svg
      className="context-ring"
      data-band={ringBand(fraction)}
      width={size}
      height={size}
      viewBox="0 0 24 24"
      aria-hidden="true"
    >
      <circle cx="12" cy="12" r={RADIUS} fill="none" stroke="currentColor" strokeWidth="2.5" opacity="0.2" />
      <circle
        cx="12"
        cy="12"
        r={RADIUS}
        fill="none"
        stroke="currentColor"
        strokeWidth="2.5"
        strokeLinecap="round"
        strokeDasharray={`${shown * CIRCUMFERENCE} ${CIRCUMFERENCE}`}
        // Start at the top and run clockwise.
        transform="rotate(-90 12 12)"
      />
    </svg>
  );
}

export interface ContextChipProps {
  tokens: number;
  window: number;
  calibrated: boolean;
  usage?: ContextChipUsage;
  onCompactNow?: () => void;
}

/** The context gauge: ring, percentage, and a polite announcement when a pressure band is crossed. */
export function ContextChip({ tokens, window, calibrated, usage, onCompactNow }: ContextChipProps) {
  const visible = Number.isFinite(window) && window > 0;
  const ratio = visible ? tokens / window : 0;
  const label = formatContextLabel(ratio);
  const band = visible ? pressureBand(ratio) : null;
  // Announced when the band changes only, not on every new label inside a band.
  const [announced, setAnnounced] = useState<{ band: PressureBand | null; message: string }>({
    band: null,
    message: '',
  });
  if (announced.band !== band) setAnnounced({ band, message: band ? pressureMessage(band, label) : '' });

  if (!visible) return null;
  const summary = contextSummary(tokens, window, label, calibrated);
  return (
    <>
      <button
        type="button"
        className="composer-chip-btn context-chip"
        aria-label={summary}
        title={contextTooltip(summary, usage)}
        onClick={onCompactNow}
      >
        <ContextRing fraction={Math.min(ratio, 1)} />
        <span>{label}</span>
      </button>
      <span className="sr-only" role="status" aria-live="polite">
        {announced.message}
      </span>
    </>
  );
}
