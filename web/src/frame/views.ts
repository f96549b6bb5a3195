// The frame's views: their ids, the side rail's items and groups, and the guard that
// sends the user back to chat when the active view may not be shown.
import { flagEnabled, viewFlag, VIEWS, type FeatureFlags, type View } from '../boot/featureFlags';
import type { IconName } from '../ui/Icon';

export { VIEWS, type View };

export interface NavItem {
  id: View;
  label: string;
  icon: IconName;
}

export const NAV_ITEMS: readonly NavItem[] = [
  { id: 'skills', label: 'Skills', icon: 'skills' },
  { id: 'agents', label: 'Agents', icon: 'agents' },
  { id: 'mind', label: 'Mind', icon: 'mind' },
  { id: 'projects', label: 'Projects', icon: 'build' },
  { id: 'build', label: 'Build', icon: 'build' },
  { id: 'dashboards', label: 'Dashboards', icon: 'dashboard' },
  { id: 'invoice-desk', label: 'Invoice Desk', icon: 'dashboard' },
  { id: 'flow', label: 'Flow', icon: 'flow' },
  { id: 'connectors', label: 'Connectors', icon: 'plug' },
  { id: 'settings', label: 'Settings', icon: 'settings' },
  { id: 'dev', label: 'Developer', icon: 'developer' },
  { id: 'debug', label: 'Debug', icon: 'debug' },
  { id: 'profile', label: 'Profile', icon: 'profile' },
  { id: 'legal', label: 'Legal', icon: 'knowledge' },
];

export interface NavGroup {
  label: 'Work' | 'System';
  items: readonly View[];
}

export const NAV_GROUPS: readonly NavGroup[] = [
  { label: 'Work', items: ['skills', 'agents', 'mind', 'projects', 'build', 'dashboards', 'invoice-desk', 'flow'] },
  { label: 'System', items: ['connectors', 'settings', 'dev', 'debug', 'profile', 'legal'] },
];

export interface ViewAccess {
  flags: FeatureFlags | null | undefined;
  debugToolsAvailable: boolean;
}

/** Whether a view may be shown: its flag is on, and the developer view needs the debug tools. */
export function viewAllowed(view: View, access: ViewAccess): boolean {
  if (view === 'dev' && !access.debugToolsAvailable) return false;
  return flagEnabled(access.flags, viewFlag(view));
}

/** The view to show instead of `view`; chat can never be hidden, so this cannot loop. */
export function guardView(view: View, access: ViewAccess): View {
  return viewAllowed(view, access) ? view : 'chat';
}

export interface VisibleNavGroup {
  label: NavGroup['label'];
  items: NavItem[];
}

/** The rail's groups with only their visible items; a group left empty is dropped. */
export function visibleNavGroups(access: ViewAccess): VisibleNavGroup[] {
  const byId = new Map(NAV_ITEMS.map((item) => [item.id, item]));
  return NAV_GROUPS.map((group) => ({
    label: group.label,
    items: group.items.filter((id) => viewAllowed(id, access)).map((id) => byId.get(id) as NavItem),
  })).filter((group) => group.items.length > 0);
}
