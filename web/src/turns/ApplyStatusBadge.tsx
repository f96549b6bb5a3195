import './turns.css';
import { applyBadge } from './model/results';

export interface ApplyStatusBadgeProps {
  /** The engine's apply outcome. */
  status: string;
  detail?: string;
  /** A ready-made explanation; wins over the detail as the tooltip. */
  summary?: string;
}

export function ApplyStatusBadge({ status, detail, summary }: ApplyStatusBadgeProps) {
  const badge = applyBadge(status, detail, summary);
  if (!badge) return null;
  return (
    <span className="apply-badge" data-kind={badge.kind} role="status" aria-label={badge.name} title={badge.tooltip}>
      {badge.label}
    </span>
  );
}
