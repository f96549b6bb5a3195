import { Icon } from '../ui';
import { usePicker } from './usePicker';

export interface ChatComposerConfigProps {
  autoSkillEnabled: boolean;
  onToggleAutoSkill: (next: boolean) => void;
  planMode: boolean;
  onPlanModeChange: (next: boolean) => void;
  planModeAvailable?: boolean;
  webSearch: boolean;
  onWebSearchChange: (next: boolean) => void;
  webSearchAvailable: boolean;
}

interface OptionRow {
  label: string;
  text: string;
  checked: boolean;
  onChange: (next: boolean) => void;
  disabled?: boolean;
}

/** How many run options are on; plan mode counts only while it is offered. */
export function activeRunOptions(
  p: Pick<ChatComposerConfigProps, 'autoSkillEnabled' | 'planMode' | 'planModeAvailable' | 'webSearch'>,
): number {
  return Number(p.autoSkillEnabled) + Number(p.planMode && p.planModeAvailable !== false) + Number(p.webSearch);
}

export function ChatComposerConfig(props: ChatComposerConfigProps) {
  const picker = usePicker('up', 'start');
  const planAvailable = props.planModeAvailable !== false;
  const count = activeRunOptions(props);
  const rows: OptionRow[] = [
    {
      label: 'Auto-select skill',
      text: 'Pick a matching skill automatically when you send a message without one attached.',
      checked: props.autoSkillEnabled,
      onChange: props.onToggleAutoSkill,
    },
    ...(planAvailable
      ? [
          {
            label: 'Plan mode',
            text: 'Research read-only and propose a plan for your approval before the assistant acts.',
            checked: props.planMode,
            onChange: props.onPlanModeChange,
          },
        ]
      : []),
    {
      label: 'Web search',
      text: props.webSearchAvailable
        ? 'Let the assistant search the public web and cite sources for external facts.'
        : 'Configure a search provider in Settings to enable web search.',
      checked: props.webSearch,
      onChange: props.onWebSearchChange,
      disabled: !props.webSearchAvailable,
    },
  ];

  return (
    <div ref={picker.wrapperRef} className="popover-anchor">
      <button
        ref={picker.triggerRef}
        type="button"
        className="composer-icon-btn"
        aria-label={count > 0 ? `Run options, ${count} active` : 'Run options'}
        title="Run options — Auto-select skill, Plan mode"
        aria-haspopup="dialog"
        aria-expanded={picker.open}
        onClick={() => picker.setOpen(!picker.open)}
      >
        <Icon name="settings" size={18} />
        {count > 0 ? (
          <span className="composer-badge" aria-hidden="true">
            {count}
          </span>
        ) : null}
      </button>
      {picker.open ? (
        <div {...picker.panelProps} className="popover-panel composer-panel" role="dialog" aria-label="Run options">
          {rows.map((row) => (
            <label key={row.label} className="composer-option" data-disabled={row.disabled || undefined}>
              <input
                type="checkbox"
                checked={row.checked}
                disabled={row.disabled}
                onChange={(e) => row.onChange(e.target.checked)}
              />
              <span className="composer-menu-text">
                <span className="composer-menu-title">{row.label}</span>
                <span className="composer-menu-detail">{row.text}</span>
              </span>
            </label>
          ))}
        </div>
      ) : null}
    </div>
  );
}
