import { Icon } from '../ui';
import type { View, VisibleNavGroup } from './viewRegistry';

export interface NavItemsProps {
  groups: VisibleNavGroup[];
  view: View;
  onSelect: (view: View) => void;
  /** Marks the Settings item: no LLM provider is configured. */
  settingsNeedsProvider: boolean;
}

/** The grouped view buttons of the side rail and the compact menu. */
export function NavItems({ groups, view, onSelect, settingsNeedsProvider }: NavItemsProps) {
  return (
    <>
      {groups.map((group) => (
        <div key={group.label} className="nav-group" role="group" aria-label={group.label}>
          <h2 className="nav-group-heading">{group.label}</h2>
          {group.items.map((item) => {
            const active = item.id === view;
            return (
              <button
                key={item.id}
                type="button"
                className="nav-item"
                aria-pressed={active}
                aria-label={active ? `${item.label} (active)` : item.label}
                title={item.label}
                onClick={() => onSelect(item.id)}
              >
                <Icon name={item.icon} size={18} />
                <span className="nav-item-label">{item.label}</span>
                {item.id === 'settings' && settingsNeedsProvider ? (
                  <span className="nav-item-marker" title="LLM provider not configured">
                    !
                  </span>
                ) : null}
              </button>
            );
          })}
        </div>
      ))}
    </>
  );
}
