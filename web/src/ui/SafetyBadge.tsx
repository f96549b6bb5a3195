// The access mode's badge: read-only, guarded write, or a production system locked to reading.

export const SAFETY_EXPLANATIONS: Readonly<Record<string, string>> = {
  'read-only': 'Read-only mode — the assistant can inspect the system but cannot change anything.',
  'guarded-write': 'Read + write — the assistant may edit, create, and transport objects, guarded by the safety gates.',
  'prd-lockdown':
    'Production lockdown — a production system is treated as read-only for safety; no writes are allowed.',
};

export interface SafetyBadgeProps {
  label: string;
  readOnly: boolean;
  onClick?: () => void;
}

export function SafetyBadge({ label, readOnly, onClick }: SafetyBadgeProps) {
  const mode = readOnly && label !== 'read-only' ? 'prd-lockdown' : label;
  const name = `${mode} — ${SAFETY_EXPLANATIONS[mode] ?? SAFETY_EXPLANATIONS['prd-lockdown']}`;
  if (!onClick) {
    return (
      <span className="safety-badge" role="img" aria-label={name} title={name}>
        {mode}
      </span>
    );
  }
  return (
    <button type="button" className="safety-badge" aria-label={name} title={name} onClick={onClick}>
      {mode}
    </button>
  );
}
