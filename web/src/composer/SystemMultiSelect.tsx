import type { SAPSystem } from '../api';
import { DrawnList, Icon } from '../ui';
import type { PopoverPlacement } from '../overlays';
import { authIconName, authLabel, pinFirst, systemLabel, systemsSummary } from './model/systems';
import { usePicker } from './usePicker';

export interface SystemMultiSelectProps {
  systems: readonly SAPSystem[];
  /** Ordered; the first is the default target. */
  selectedIds: readonly string[];
  onChange: (ids: string[]) => void;
  disabled?: boolean;
  /** Up in the composer; down where the picker sits at the top of a view. */
  preferPlacement?: PopoverPlacement;
}

/** Pick the SAP systems tool calls run on; the first one is the default target. */
export function SystemMultiSelect({
  systems,
  selectedIds,
  onChange,
  disabled,
  preferPlacement = 'up',
}: SystemMultiSelectProps) {
  const picker = usePicker(preferPlacement, 'start');
  const { summary, accessibleName } = systemsSummary(systems, selectedIds);
  const defaultId = selectedIds[0];

  const setChecked = (id: string, checked: boolean) =>
    onChange(checked ? [...selectedIds.filter((x) => x !== id), id] : selectedIds.filter((x) => x !== id));

  return (
    <div ref={picker.wrapperRef} className="popover-anchor">
      <button
        ref={picker.triggerRef}
        type="button"
        className="composer-chip-btn"
        aria-label={accessibleName}
        title="Attach SAP systems for tool-call routing. The first attached system is the default target."
        aria-haspopup="dialog"
        aria-expanded={picker.open}
        disabled={disabled}
        onClick={() => picker.setOpen(!picker.open)}
      >
        <Icon name="system-on" size={16} />
        <span>{summary}</span>
        <Icon name="caret-down" size={14} />
      </button>
      {picker.open ? (
        <div
          {...picker.panelProps}
          className="popover-panel composer-panel systems-menu"
          role="dialog"
          aria-label="Attach SAP systems"
        >
          <DrawnList as="ul" list="systems" rows={systems} rowSize={36} className="systems-list">
            {(system) => {
              const label = systemLabel(system);
              const selected = selectedIds.includes(system.id);
              return (
                <li key={system.id} className="systems-row">
                  <label className="systems-check">
                    <input
                      type="checkbox"
                      checked={selected}
                      onChange={(e) => setChecked(system.id, e.target.checked)}
                    />
                    <span>{label}</span>
                  </label>
                  <span className="systems-auth" title={authLabel(system)}>
                    <Icon name={authIconName(system)} size={14} title={authLabel(system)} />
                  </span>
                  {system.id === defaultId ? (
                    <span className="systems-default" aria-label="default target">
                      (default)
                    </span>
                  ) : selected ? (
                    <button
                      type="button"
                      className="composer-icon-btn systems-pin"
                      aria-label={`Set ${label} as default`}
                      title={`Make ${label} the default target`}
                      onClick={() => onChange(pinFirst(selectedIds, system.id))}
                    >
                      <Icon name="pin" size={14} />
                    </button>
                  ) : null}
                </li>
              );
            }}
          </DrawnList>
          <p className="composer-menu-note">
            The first attached system is the default target. Tool calls run on each system you attach.
          </p>
          <button type="button" className="btn btn-secondary composer-done" onClick={picker.close}>
            Done
          </button>
        </div>
      ) : null}
    </div>
  );
}
