// The access mode's badge: read-only, guarded write, or a production system locked to reading.
import { Icon, type IconName } from './Icon';

export const SAFETY_EXPLANATIONS: Readonly<Record<string, string>> = {
  'read-only': 'Read-only mode — the assistant can inspect the system but cannot change anything.',
  'guarded-write': 'Read + write — the assistant may edit, create, and transport objects, guarded by the safety gates.',
  'prd-lockdown':
    'Production lockdown — a production system is treated as read-only for safety; no writes are allowed.',
};

const SAFETY_ICONS: Readonly<Record<string, IconName>> = {
  'read-only': 'safety-readonly',
  'guarded-write': 'safety-guarded',
  'prd-lockdown': 'safety-lockdown',
};

export interface SafetyMode {
  mode: string;
  explanation: string;
  icon: IconName;
  /** Alarm only for a locked production system: working within the mandate never alarms. */
  tone: 'info' | 'alarm';
}

/** The mode a persona really works in: a read-only flag on a writing label means production lockdown. */
export function safetyMode(label: string, readOnly: boolean): SafetyMode {
  const mode = readOnly && label !== 'read-only' ? 'prd-lockdown' : label;
  // An unknown mode is explained and drawn as the strictest one.
  return {
    mode,
    explanation: SAFETY_EXPLANATIONS[mode] ?? SAFETY_EXPLANATIONS['prd-lockdown'],
    icon: SAFETY_ICONS[mode] ?? 'safety-lockdown',
    tone: mode === 'prd-lockdown' ? 'alarm' : 'info',
  };
}

export interface SafetyBadgeProps {
  label: string;
  readOnly: boolean;
  onClick?: () => void;
}

export function SafetyBadge({ label, readOnly, onClick }: SafetyBadgeProps) {
  const { mode, explanation, icon, tone } = safetyMode(label, readOnly);
  const name = `${mode} — ${explanation}`;
  const content = (
    <>
      <Icon name={icon} size={12} />
      <span>{mode}</span>
    </>
  );
  if (!onClick) {
    return (
      <span className="safety-badge" data-tone={tone} role="img" aria-label={name} title={name}>
        {content}
      </span>
    );
  }
  return (
    <button type="button" className="safety-badge" data-tone={tone} aria-label={name} title={name} onClick={onClick}>
      {content}
    </button>
  );
}
