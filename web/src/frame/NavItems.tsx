import { Icon } from '../ui';
import type { View, VisibleNavGroup } from './viewRegistry';

export interface NavItemsProps {
  groups: VisibleNavGroup[];
  view: View;
  onSelect: (view: View) => void;
  /** Marks the Settings item: the loaded document has no LLM provider, or it could not be loaded. */
  settingsMarker: SettingsMarker;
}

/** None while the document is on its way: until it is read, neither is known. */
export type SettingsMarker = 'no-provider' | 'load-failed' | null;

const MARKER_TITLES: Record<NonNullable<SettingsMarker>, string> = {
  'no-provider': 'LLM provider not configured',
  'load-failed': 'Settings could not be loaded.',
};

/** The grouped view buttons of the side rail and the compact menu. */
export function NavItems({ groups, view, onSelect, settingsMarker }: NavItemsProps) {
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
                {item.id === 'settings' && settingsMarker ? (
                  <span className="nav-item-marker" title={MARKER_TITLES[settingsMarker]} data-marker={settingsMarker}>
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
