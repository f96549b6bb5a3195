import type { KeyboardEvent } from 'react';
import { Icon } from '../ui';
import { usePicker } from './usePicker';

export interface ModelMenuGroup {
  label: string;
  options: ReadonlyArray<{ value: string; label: string }>;
}

export interface ModelMenuProps {
  /** Empty: the active provider's default model; "local::" + reference: a local model. */
  value: string;
  groups: readonly ModelMenuGroup[];
  triggerModel: string;
  triggerProvider?: string;
  onChange: (value: string) => void;
  disabled?: boolean;
  ariaLabel?: string;
}

/** The chat model picker: a list box moved through by the keyboard, choosing closes it. */
export function ModelMenu({
  value,
  groups,
  triggerModel,
  triggerProvider,
  onChange,
  disabled,
  ariaLabel = 'Model',
}: ModelMenuProps) {
  const picker = usePicker('up', 'end');

  const choose = (next: string) => {
    onChange(next);
    picker.close();
  };

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const options = [...event.currentTarget.querySelectorAll<HTMLElement>('[role="option"]')];
    if (options.length === 0) return;
    const current = options.indexOf(document.activeElement as HTMLElement);
    const last = options.length - 1;
    let target: number | null = null;
    if (event.key === 'ArrowDown') target = current < 0 ? 0 : Math.min(current + 1, last);
    else if (event.key === 'ArrowUp') target = current < 0 ? 0 : Math.max(current - 1, 0);
    else if (event.key === 'Home') target = 0;
    else if (event.key === 'End') target = last;
    else if ((event.key === 'Enter' || event.key === ' ') && current >= 0) {
      event.preventDefault();
      choose(options[current].dataset.value ?? '');
      return;
    }
    if (target === null) return;
    event.preventDefault();
    options[target].focus();
  };

  return (
    <div ref={picker.wrapperRef} className="popover-anchor">
      <button
        ref={picker.triggerRef}
        type="button"
        className="composer-chip-btn model-trigger"
        aria-label={ariaLabel}
        title="Model for this conversation — Default uses the active provider's model. Discover models in Settings."
        aria-haspopup="listbox"
        aria-expanded={picker.open}
        disabled={disabled}
        onClick={() => picker.setOpen(!picker.open)}
      >
        <Icon name="model" size={16} />
        {triggerProvider ? <span className="model-provider">{triggerProvider}</span> : null}
        <span className="model-name">{triggerModel}</span>
        <Icon name="caret-down" size={14} />
      </button>
      {picker.open ? (
        <div
          {...picker.panelProps}
          className="popover-panel composer-panel model-menu"
          role="listbox"
          aria-label="Chat model"
          tabIndex={-1}
          onKeyDown={onKeyDown}
        >
          {groups.map((group) => (
            <div key={group.label} role="group" aria-label={group.label} className="model-group">
              <div className="model-group-label" aria-hidden="true">
                {group.label}
              </div>
              {group.options.map((option) => {
                const selected = option.value === value;
                return (
                  <div
                    key={option.value}
                    role="option"
                    tabIndex={-1}
                    aria-selected={selected}
                    data-value={option.value}
                    className="composer-menu-row"
                    onClick={() => choose(option.value)}
                  >
                    <span className="composer-menu-title">{option.label}</span>
                    {selected ? <Icon name="check" size={14} /> : null}
                  </div>
                );
              })}
            </div>
          ))}
        </div>
      ) : null}
    </div>
  );
}
